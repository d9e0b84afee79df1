// No include guard (see engine.hh). The simplifying engine: subsumption,
// self-subsuming resolution, asymmetric branching and bounded variable
// elimination on the problem clauses at decision level 0, and the extension of
// a model over the eliminated variables.
#include <cstdint>

namespace GLUCOSE_NS {

class SimpSolver : public Solver {
public:
    SimpSolver();
    ~SimpSolver() override;

    // Variables and clauses ------------------------------------------------------------------------
    Var newVar(bool polarity = true, bool dvar = true);
    bool addClause_(vec<Lit>& ps);
    bool substitute(Var v, Lit x);  // replaces v by x everywhere

    // Simplification ------------------------------------------------------------------------------
    // Runs subsumption and elimination until nothing changes; with turn_off_elim
    // the preprocessing structures are released for good.
    bool eliminate(bool turn_off_elim = false);
    // Solves after an optional preprocessing pass; assumptions stay frozen
    // during that pass.
    lbool solve_(bool do_simp = true, bool turn_off_simp = false);

    // Extends the engine's model over the eliminated variables.
    void extendModel();

    // Mode of operation ---------------------------------------------------------------------------
    int parsing;
    int grow;
    int clause_lim;
    int subsumption_lim;
    double simp_garbage_frac;
    bool use_asymm;
    bool use_rcheck;
    bool use_elim;

    struct ElimLt {
        const vec<int>& n_occ;
        explicit ElimLt(const vec<int>& no) : n_occ(no) {}
        uint64_t cost(Var x) const { return (uint64_t)n_occ[2 * x] * (uint64_t)n_occ[2 * x + 1]; }
        bool operator()(Var x, Var y) const { return cost(x) < cost(y); }
    };

    struct ClauseDeleted {
        const ClauseAllocator& ca;
        explicit ClauseDeleted(const ClauseAllocator& _ca) : ca(_ca) {}
        bool operator()(const CRef& cr) const { return ca[cr].mark() == 1; }
    };

    // FIFO of clause references in a ring buffer that always keeps one free slot.
    class ClauseQueue {
    public:
        vec<CRef> buf;
        int first;
        int end;

        ClauseQueue() : first(0), end(0) { buf.growTo(1); }
        void insert(CRef elem) {
            buf[end++] = elem;
            if (end == buf.size()) end = 0;
            if (first == end) {  // full: grow to about one and a half times
                vec<CRef> tmp;
                tmp.growTo((buf.size() * 3 + 1) >> 1);
                int i = 0;
                for (int k = first; k < buf.size(); k++) tmp[i++] = buf[k];
                for (int k = 0; k < end; k++) tmp[i++] = buf[k];
                first = 0;
                end = buf.size();
                tmp.moveTo(buf);
            }
        }
        CRef peek() const { return buf[first]; }
        void pop() {
            first++;
            if (first == buf.size()) first = 0;
        }
        void clear(bool dealloc = false) {
            buf.clear(dealloc);
            buf.growTo(1);
            first = end = 0;
        }
        int size() const { return end >= first ? end - first : end - first + buf.size(); }
        CRef operator[](int index) const { return buf[slot(index)]; }
        CRef& operator[](int index) { return buf[slot(index)]; }

    private:
        int slot(int index) const {
            int r = first + index;
            return r >= buf.size() ? r - buf.size() : r;
        }
    };

    // Solver state ---------------------------------------------------------------------------------
    bool simp_enabled;
    vec<uint32_t> elim_clauses;  // model-extension records: literals, then the length
    vec<char> touched;
    int touched_count;
    OccLists<Var, vec<CRef>, ClauseDeleted> occ_lists;
    vec<int> occ_count;  // live problem clauses per literal
    Heap<ElimLt> elim_heap;
    ClauseQueue subsumption_queue;
    vec<char> frozen;
    vec<char> eliminated;
    int bwdsub_trail_head;
    CRef bwdsub_unit;

    // Main internal operations ----------------------------------------------------------------------
    bool asymm(Var v, CRef cr);
    bool asymmVar(Var v);
    void updateElimHeap(Var v) {
        if (elim_heap.inHeap(v) || (!frozen[v] && !eliminated[v] && value(v) == l_Undef)) elim_heap.update(v);
    }
    void gatherTouchedClauses();
    bool merge(const Clause& _ps, const Clause& _qs, Var v, vec<Lit>& out_clause);
    bool merge(const Clause& _ps, const Clause& _qs, Var v, int& size);
    bool backwardSubsumptionCheck(bool verbose = false);
    bool eliminateVar(Var v);
    bool implied(const vec<Lit>& c);
    void cleanUpClauses();
    void removeClause(CRef cr);
    bool strengthenClause(CRef cr, Lit l);
    void relocAll(ClauseAllocator& to);
    void garbageCollect() override;

private:
    // The subsumption and elimination rounds of eliminate(); false when the
    // clause set became unsatisfiable.
    bool eliminationLoop();
    // Drops literal p from clause c (the extra word moves down with the rest)
    // and recomputes its abstraction.
    static void dropLiteral(Clause& c, Lit p);
};

}  // namespace GLUCOSE_NS
