// No include guard (see engine.hh). The CDCL engine.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <utility>

namespace GLUCOSE_NS {

// Engine class. Members are public: the oracle adapters read and set several of
// them directly (polarities, activities, budgets, assumptions, model, conflict).
class Solver {
public:
    Solver();
    virtual ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Variables and clauses --------------------------------------------------------------------------
    Var newVar(bool polarity = true, bool dvar = true);
    bool addClause_(vec<Lit>& ps);  // call at decision level 0 only

    // Solving -----------------------------------------------------------------------------------
    bool simplify();  // call at decision level 0 only
    lbool solve_();
    bool okay() const { return ok; }

    // Incremental mode switches used by the adapters' problem-size operation.
    void setIncrementalMode() { incremental = 1; }
    void initNbInitialVars(int nb) { nbVarsInitialFormula = nb; }
    bool isIncremental() const { return incremental != 0; }

    // Whether v is a selector variable: in the incremental build a variable that
    // has been an assumption; otherwise a variable above the initial count.
    bool isSelector(Var v) const {
#if GLUCOSE_INCREMENTAL_BUILD
        return incremental && assumptionFlags[v];
#else
        return incremental && v > nbVarsInitialFormula;
#endif
    }

    // DIMACS dump of the problem clauses under the given assumptions.
    void toDimacs(FILE* f, const vec<Lit>& assumps);
    void toDimacs(const char* file, const vec<Lit>& assumps);
    void toDimacs(FILE* f, Clause& c, vec<Var>& map, Var& max);

    // Read state --------------------------------------------------------------------------------
    lbool value(Var x) const { return assigns[x]; }
    lbool value(Lit p) const { return assigns[var(p)] ^ sign(p); }
    lbool modelValue(Var x) const { return model[x]; }
    lbool modelValue(Lit p) const { return model[var(p)] ^ sign(p); }
    int nAssigns() const { return trail.size(); }
    int nClauses() const { return clauses.size(); }
    int nLearnts() const { return learnts.size(); }
    int nVars() const { return vardata.size(); }
    int nFreeVars() const {
        return (int)dec_vars - (trail_lim.size() == 0 ? trail.size() : trail_lim[0]);
    }

    void setDecisionVar(Var v, bool b) {
        if (b && !decision[v])
            dec_vars++;
        else if (!b && decision[v])
            dec_vars--;
        decision[v] = b;
        insertVarOrder(v);
    }

    void printIncrementalStats();

    // Budgets: absolute conflict/propagation counts at which solve_ stops (-1 none).
    void setConfBudget(int64_t x) { conflict_budget = (int64_t)conflicts + x; }
    void setPropBudget(int64_t x) { propagation_budget = (int64_t)propagations + x; }
    void budgetOff() { conflict_budget = propagation_budget = -1; }
    void interrupt() { asynch_interrupt = true; }
    void clearInterrupt() { asynch_interrupt = false; }

    // Results -------------------------------------------------------------------------------------
    vec<lbool> model;   // after l_True: the value of each variable
    vec<Lit> conflict;  // after l_False under assumptions: the failed assumptions, negated

    int verbosity;
    int reportInterval;

    // Parameters (copied from the option objects at construction) ----------------------------------
    double K;
    double R;
    double sizeLBDQueue;
    double sizeTrailQueue;
    int firstReduceDB;
    int incReduceDB;
    int specialIncReduceDB;
    unsigned int lbLBDFrozenClause;
    int lbSizeMinimizingClause;
    unsigned int lbLBDMinimizingClause;
    double var_decay;
    double clause_decay;
    double random_var_freq;
    double random_seed;
    int ccmin_mode;
    int phase_saving;
    bool randomPolarity;
    bool rnd_init_act;
    double garbage_frac;
    FILE* certifiedOutput;
    bool certifiedUNSAT;

    // Statistics ------------------------------------------------------------------------------------
    uint64_t nbRemovedClauses, nbReducedClauses, nbDL2, nbBin, nbUn, nbReduceDB, solves, starts, decisions,
        rnd_decisions, propagations, conflicts, nbstopsrestarts, nbstopsrestartssame, lastblockatrestart;
    uint64_t dec_vars, clauses_literals, learnts_literals, max_literals, tot_literals;

protected:
    struct VarData {
        CRef reason;
        int level;
    };
    static VarData mkVarData(CRef cr, int l) {
        VarData d = {cr, l};
        return d;
    }

    struct VarOrderLt {
        const vec<double>& activity;
        bool operator()(Var x, Var y) const { return activity[x] > activity[y]; }
        explicit VarOrderLt(const vec<double>& act) : activity(act) {}
    };

public:
    // Solver state ------------------------------------------------------------------------------------
    int64_t curRestart;  // round counter of the reduction schedule
    bool ok;
    double cla_inc;
    vec<double> activity;
    double var_inc;
    OccLists<Lit, vec<Watcher>, WatcherDeleted> watches;     // clauses of three or more literals
    OccLists<Lit, vec<Watcher>, WatcherDeleted> watchesBin;  // binary clauses
    vec<CRef> clauses;
    vec<CRef> learnts;
#if GLUCOSE_INCREMENTAL_BUILD
    vec<char> assumptionFlags;  // 1: the variable has been an assumption
#endif
    vec<lbool> assigns;
    vec<char> savedPolarity;  // 1: prefer the negative literal
    vec<lbool> userPolarity;  // forced decision polarity, l_Undef for none
    vec<char> decision;
    vec<Lit> trail;
    vec<int> trail_lim;
    vec<VarData> vardata;
    int qhead;
    int simpDB_assigns;
    int64_t simpDB_props;
    vec<Lit> assumptions;
    Heap<VarOrderLt> order_heap;
    double progress_estimate;
    bool remove_satisfied;

    // Level stamps: indexed by decision level when counting distinct levels and
    // by variable when marking literals; a slot is stamped when it equals MYFLAG.
    vec<unsigned int> permDiff;
    vec<Lit> lastDecisionLevel;

    ClauseAllocator ca;

    int nbclausesbeforereduce;
    bqueue<unsigned int> trailQueue, lbdQueue;
    float sumLBD;

    vec<char> seen;
    vec<Lit> analyze_stack;
    vec<Lit> analyze_toclear;
    vec<Lit> addBuffer;  // scratch clause of the adapters
    unsigned int MYFLAG;

    int64_t conflict_budget;
    int64_t propagation_budget;
    bool asynch_interrupt;

    int incremental;
    int nbVarsInitialFormula;
    double totalTime4Sat, totalTime4Unsat;
    int nbSatCalls, nbUnsatCalls;

    // Main internal operations -----------------------------------------------------------------------
    void insertVarOrder(Var x) {
        if (!order_heap.inHeap(x) && decision[x]) order_heap.insert(x);
    }
    Lit pickBranchLit();
    void newDecisionLevel() { trail_lim.push(trail.size()); }
    // Restart: the recent learnt clauses' LBDs, scaled by K, are worse than
    // the run's average.
    bool lbdRestartDue() const {
        return lbdQueue.isvalid() && ((double)lbdQueue.getavg() * K) > (double)(sumLBD / (float)conflicts);
    }
    // Restart blocking: after 10000 conflicts, a trail much longer than the
    // recent average empties the LBD queue.
    bool trailBlocksRestart() const {
        return conflicts > 10000 && lbdQueue.isvalid() && trail.size() > R * trailQueue.getavg();
    }
    void uncheckedEnqueue(Lit p, CRef from = CRef_Undef) {
        assigns[var(p)] = lbool((uint8_t)sign(p));
        vardata[var(p)] = mkVarData(from, decisionLevel());
        trail.push_(p);
    }
    CRef propagate();
    void cancelUntil(int level);
    void analyze(CRef confl, vec<Lit>& out_learnt, vec<Lit>& selectors, int& out_btlevel, unsigned int& nblevels,
                 unsigned int& szWithoutSelectors);
    void analyzeFinal(Lit p, vec<Lit>& out_conflict);
    bool litRedundant(Lit p, uint32_t abstract_levels);
    lbool search(int nof_conflicts);
    void reduceDB();
    void removeSatisfied(vec<CRef>& cs);
    void rebuildOrderHeap();

    void varDecayActivity() { var_inc *= (1 / var_decay); }
    void varBumpActivity(Var v) { varBumpActivity(v, var_inc); }
    void varBumpActivity(Var v, double inc) {
        if ((activity[v] += inc) > 1e100) {
            for (int i = 0; i < nVars(); i++) activity[i] *= 1e-100;
            var_inc *= 1e-100;
        }
        if (order_heap.inHeap(v)) order_heap.decrease(v);
    }
    void claDecayActivity() { cla_inc *= (1 / clause_decay); }
    void claBumpActivity(Clause& c) {
        c.setActivity((float)(c.activity() + cla_inc));
        if (c.activity() > 1e20) {
            for (int i = 0; i < learnts.size(); i++)
                ca[learnts[i]].setActivity((float)(ca[learnts[i]].activity() * 1e-20));
            cla_inc *= 1e-20;
        }
    }

    void attachClause(CRef cr);
    void detachClause(CRef cr, bool strict = false);
    void removeClause(CRef cr);
    bool locked(const Clause& c) const {
        if (lockedBy(c, c[0])) return true;
        return c.size() <= 2 && lockedBy(c, c[1]);
    }
    bool satisfied(const Clause& c) const;

    void relocAll(ClauseAllocator& to);
    virtual void garbageCollect();
    void checkGarbage(double gf) {
        if ((double)ca.wasted() > (double)ca.size() * gf) garbageCollect();
    }
    void checkGarbage() { checkGarbage(garbage_frac); }

    // Conflict-analysis helpers.
    void minimisationWithBinaryResolution(vec<Lit>& out_learnt);
    // Makes the level stamps cover every decision level in use.
    void coverLevelStamps() {
        if (permDiff.size() <= decisionLevel()) permDiff.growTo(decisionLevel() + 1, 0);
    }
    template <class V>
    unsigned int computeLBD(const V& lits, int end = -1);
    unsigned int computeLBD(const Clause& c);

    int decisionLevel() const { return trail_lim.size(); }
    uint32_t abstractLevel(Var x) const { return 1u << (level(x) & 31); }
    CRef reason(Var x) const { return vardata[x].reason; }
    int level(Var x) const { return vardata[x].level; }
    double progressEstimate() const;

    // Pseudo-random numbers on the engine's own seed.
    static double drand(double& seed) {
        seed *= 1389796;
        int q = (int)(seed / 2147483647);
        seed -= (double)q * 2147483647;
        return seed / 2147483647;
    }
    static int irand(double& seed, int size) { return (int)(drand(seed) * size); }

    // Proof lines.
    template <class V>
    void writeProofClause(const V& lits, int size, bool deletion);

private:
    bool lockedBy(const Clause& c, Lit p) const {
        if (value(p) != l_True) return false;
        CRef r = reason(var(p));
        return r != CRef_Undef && ca.lea(r) == &c;
    }
};

//=================================================================================================
// Inline helpers.

template <class V>
inline unsigned int Solver::computeLBD(const V& lits, int end) {
    coverLevelStamps();
    int nblevels = 0;
    MYFLAG++;
    if (incremental) {
        if (end == -1) end = lits.size();
        int nbDone = 0;
        for (int i = 0; i < lits.size(); i++) {
            if (nbDone >= end) break;
            if (isSelector(var(lits[i]))) continue;
            nbDone++;
            int l = level(var(lits[i]));
            if (permDiff[l] != MYFLAG) {
                permDiff[l] = MYFLAG;
                nblevels++;
            }
        }
    } else {
        for (int i = 0; i < lits.size(); i++) {
            int l = level(var(lits[i]));
            if (permDiff[l] != MYFLAG) {
                permDiff[l] = MYFLAG;
                nblevels++;
            }
        }
    }
    return (unsigned int)nblevels;
}

// A clause counts the levels of its literals up to its selector-free size.
inline unsigned int Solver::computeLBD(const Clause& c) { return computeLBD(c, (int)c.sizeWithoutSelectors()); }

template <class V>
inline void Solver::writeProofClause(const V& lits, int size, bool deletion) {
    if (deletion) std::fprintf(certifiedOutput, "d ");
    for (int i = 0; i < size; i++)
        std::fprintf(certifiedOutput, "%i ", (var(lits[i]) + 1) * (-2 * sign(lits[i]) + 1));
    std::fprintf(certifiedOutput, "0\n");
}

//=================================================================================================
// Out-of-memory boundary for callers outside the engine.

// Message passed to the fatal handler of guardOutOfMemory.
inline const char* outOfMemoryMessage() { return "out of memory in the Glucose SAT engine"; }

// Runs op() (any engine operation) and turns an OutOfMemoryException that
// escapes from it into a call of fatal(message); fatal must end the process
// (the oracle adapters pass the framework's tool_abort). If it returns, the
// process is aborted.
template <class Op>
decltype(auto) guardOutOfMemory(Op&& op, void (*fatal)(const char*)) {
    try {
        return std::forward<Op>(op)();
    } catch (const OutOfMemoryException&) {
        fatal(outOfMemoryMessage());
        std::abort();
    }
}

}  // namespace GLUCOSE_NS
