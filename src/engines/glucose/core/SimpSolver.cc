// The Glucose simplifying solver (compiled once per build namespace):
// subsumption, self-subsuming resolution and variable elimination.
#include "engines/glucose/core/build_ns.hh"

#include <cstdio>

namespace GLUCOSE_NS {

//=================================================================================================
// Construction.

SimpSolver::SimpSolver()
    : parsing(0),
      grow(opt_grow),
      clause_lim(opt_clause_lim),
      subsumption_lim(opt_subsumption_lim),
      simp_garbage_frac(opt_simp_garbage_frac),
      use_asymm(opt_use_asymm),
      use_rcheck(opt_use_rcheck),
      use_elim(opt_use_elim),
      simp_enabled(true),
      touched_count(0),
      occ_lists(ClauseDeleted(ca)),
      elim_heap(ElimLt(occ_count)),
      bwdsub_trail_head(0),
      bwdsub_unit(CRef_Undef) {
    // From now on every problem clause carries its abstraction.
    ca.extra_clause_field = true;
    // A single scratch clause of one literal, allocated once: backwardSubsumptionCheck overwrites
    // its literal with each level-0 trail literal to subsume through assignments. It is allocated
    // after extra_clause_field is set, so it carries an abstraction.
    vec<Lit> dummy(1, lit_Undef);
    bwdsub_unit = ca.alloc(dummy);
    // Kept false while occurrence lists exist; eliminate sets it back to true when it turns
    // simplification off.
    remove_satisfied = false;
}

SimpSolver::~SimpSolver() {}

// occ_count is indexed by literal, hence two entries per variable. The simplification arrays grow
// only while simp_enabled, so after eliminate(true) they are no longer kept in step with the
// variables.
Var SimpSolver::newVar(bool sign, bool dvar) {
    Var v = Solver::newVar(sign, dvar);
    frozen.push((char)0);
    eliminated.push((char)0);
    if (simp_enabled) {
        occ_count.push(0);
        occ_count.push(0);
        occ_lists.init(v);
        touched.push(0);
        elim_heap.insert(v);
    }
    return v;
}

//=================================================================================================
// Clause addition and removal.

bool SimpSolver::addClause_(vec<Lit>& ps) {
    // A call that stores no new clause leaves clauses.size() unchanged, and the check at the
    // indexing step then skips it.
    int nclauses = clauses.size();

    // An implied clause is skipped and counted as a success.
    if (use_rcheck && implied(ps)) return true;
    if (!Solver::addClause_(ps)) return false;

    // During parsing no proof line is written for input clauses.
    if (!parsing && certifiedUNSAT) writeProofClause(ps, ps.size(), false);

    if (simp_enabled && clauses.size() == nclauses + 1) {
        CRef cr = clauses.last();
        const Clause& c = ca[cr];
        subsumption_queue.insert(cr);
        for (int i = 0; i < c.size(); i++) {
            Var x = var(c[i]);
            occ_lists[x].push(cr);
            occ_count[toInt(c[i])]++;
            touched[x] = 1;
            touched_count++;
            // The heap is ordered by occ_count, so a raised count must be pushed through the heap.
            if (elim_heap.inHeap(x)) elim_heap.increase(x);
        }
    }
    return true;
}

// Occurrence lists are only smudged here and purged lazily later; counts and heap positions are
// updated at once for every literal.
void SimpSolver::removeClause(CRef cr) {
    const Clause& c = ca[cr];
    if (simp_enabled) {
        for (int i = 0; i < c.size(); i++) {
            occ_count[toInt(c[i])]--;
            updateElimHeap(var(c[i]));
            occ_lists.smudge(var(c[i]));
        }
    }
    Solver::removeClause(cr);
}

// Precondition: p occurs in c. The later literals shift down one place, keeping their order.
void SimpSolver::dropLiteral(Clause& c, Lit p) {
    int i = 0;
    while (c[i] != p) i++;
    for (; i < c.size() - 1; i++) c[i] = c[i + 1];
    c.shrink(1);
    if (c.has_extra() && !c.learnt()) c.calcAbstraction();
}

bool SimpSolver::strengthenClause(CRef cr, Lit l) {
    Clause& c = ca[cr];
    subsumption_queue.insert(cr);

    // The shortened clause is written to the proof before the old one is deleted, as DRUP
    // requires.
    if (certifiedUNSAT) {
        vec<Lit> rest;
        for (int i = 0; i < c.size(); i++)
            if (c[i] != l) rest.push(c[i]);
        writeProofClause(rest, rest.size(), false);
    }

    // A binary clause is removed outright, which also updates the counts of both literals; the
    // remaining literal then goes through the unit branch below.
    if (c.size() == 2) {
        removeClause(cr);
        dropLiteral(c, l);
    } else {
        if (certifiedUNSAT) writeProofClause(c, c.size(), true);
        // Watches refer to the clause's first literals, so the clause is detached before its
        // literals change and attached again after.
        detachClause(cr, true);
        dropLiteral(c, l);
        attachClause(cr);
        remove(occ_lists[var(l)], cr);
        occ_count[toInt(l)]--;
        updateElimHeap(var(l));
    }

    // A unit result is a level-0 fact: false means the formula is unsatisfiable, otherwise it is
    // enqueued and propagated, and a conflict also reports false.
    if (c.size() == 1) {
        Lit u = c[0];
        if (value(u) == l_False) return false;
        if (value(u) == l_Undef) uncheckedEnqueue(u);
        return propagate() == CRef_Undef;
    }
    return true;
}

//=================================================================================================
// Resolution.

// Calls keep(l) for every literal l of the short clause qs whose variable is
// neither v nor in the long clause ps; false when the two clauses clash on a
// variable other than v.
template <class Keep>
static bool scanShortSide(const Clause& ps, const Clause& qs, Var v, Keep keep) {
    for (int i = 0; i < qs.size(); i++) {
        if (var(qs[i]) == v) continue;
        bool found = false;
        for (int j = 0; j < ps.size(); j++) {
            if (var(ps[j]) == var(qs[i])) {
                if (ps[j] == ~qs[i]) return false;
                found = true;
                break;
            }
        }
        if (!found) keep(qs[i]);
    }
    return true;
}

// Literals shared by both sides are taken only from the long side, so none appears twice. Example:
// ps = (a, b, v), qs = (~v, b, c) give (c) from the short side, then a and b: (c, a, b).
bool SimpSolver::merge(const Clause& _ps, const Clause& _qs, Var v, vec<Lit>& out_clause) {
    out_clause.clear();
    bool qs_longer = _ps.size() < _qs.size();
    const Clause& ps = qs_longer ? _qs : _ps;  // long side
    const Clause& qs = qs_longer ? _ps : _qs;  // short side

    if (!scanShortSide(ps, qs, v, [&](Lit l) { out_clause.push(l); })) return false;
    for (int i = 0; i < ps.size(); i++)
        if (var(ps[i]) != v) out_clause.push(ps[i]);
    return true;
}

// Counts the resolvent length without building it: the long side minus v, plus each kept
// short-side literal. For the example above, 2 + 1 = 3.
bool SimpSolver::merge(const Clause& _ps, const Clause& _qs, Var v, int& size) {
    bool qs_longer = _ps.size() < _qs.size();
    const Clause& ps = qs_longer ? _qs : _ps;
    const Clause& qs = qs_longer ? _ps : _qs;
    size = ps.size() - 1;
    return scanShortSide(ps, qs, v, [&](Lit) { size++; });
}

//=================================================================================================
// Subsumption.

void SimpSolver::gatherTouchedClauses() {
    // Mark 2 flags a clause as queued during this pass; clauses already in the queue get it first
    // so that none is queued twice, and every 2 is reset to 0 at the end. Clauses with any other
    // non-zero mark are left out.
    if (touched_count == 0) return;

    for (int i = 0; i < subsumption_queue.size(); i++)
        if (ca[subsumption_queue[i]].mark() == 0) ca[subsumption_queue[i]].mark(2);

    for (int v = 0; v < nVars(); v++) {
        if (!touched[v]) continue;
        const vec<CRef>& cs = occ_lists.lookup(v);
        for (int j = 0; j < cs.size(); j++) {
            if (ca[cs[j]].mark() == 0) {
                subsumption_queue.insert(cs[j]);
                ca[cs[j]].mark(2);
            }
        }
        touched[v] = 0;
    }

    for (int i = 0; i < subsumption_queue.size(); i++)
        if (ca[subsumption_queue[i]].mark() == 2) ca[subsumption_queue[i]].mark(0);

    touched_count = 0;
}

// Whether c subsumes d: lit_Undef when it does, the literal p of c when c
// subsumes d after removing ~p from d, lit_Error otherwise.
static Lit subsumes(const Clause& c, const Clause& d) {
    // If c has an abstraction bit that d lacks, some literal of c cannot be in d.
    if (d.size() < c.size() || (c.abstraction() & ~d.abstraction()) != 0) return lit_Error;

    Lit ret = lit_Undef;
    for (int i = 0; i < c.size(); i++) {
        bool found = false;
        for (int j = 0; j < d.size(); j++) {
            if (c[i] == d[j]) {
                found = true;
                break;
            }
            // Only one complementary pair is accepted; once ret is set, a second negated literal
            // finds no match and the result is lit_Error.
            if (ret == lit_Undef && c[i] == ~d[j]) {
                ret = c[i];
                found = true;
                break;
            }
        }
        if (!found) return lit_Error;
    }
    return ret;
}

bool SimpSolver::backwardSubsumptionCheck(bool verbose) {
    int cnt = 0;
    int subsumed = 0;
    int deleted_literals = 0;

    while (subsumption_queue.size() > 0 || bwdsub_trail_head < trail.size()) {
        // On interrupt the queue is emptied and the rest of the trail skipped, and the call still
        // reports success.
        if (asynch_interrupt) {
            subsumption_queue.clear(false);
            bwdsub_trail_head = trail.size();
            return true;
        }

        // Level-0 assignments subsume through a one-literal clause.
        if (subsumption_queue.size() == 0 && bwdsub_trail_head < trail.size()) {
            Lit l = trail[bwdsub_trail_head++];
            ca[bwdsub_unit][0] = l;
            ca[bwdsub_unit].calcAbstraction();
            subsumption_queue.insert(bwdsub_unit);
        }

        CRef cr = subsumption_queue.peek();
        subsumption_queue.pop();
        Clause& c = ca[cr];
        // A clause with a non-zero mark was removed earlier and is skipped.
        if (c.mark()) continue;

        if (verbose && verbosity >= 2 && cnt++ % 1000 == 0)
            std::printf("subsumption left: %10d (%10d subsumed, %10d deleted literals)\r",
                        subsumption_queue.size(), subsumed, deleted_literals);

        // Candidates come from the shortest occurrence list among c's variables.
        Var best = var(c[0]);
        for (int i = 1; i < c.size(); i++)
            if (occ_lists[var(c[i])].size() < occ_lists[best].size()) best = var(c[i]);

        vec<CRef>& cs = occ_lists.lookup(best);
        for (int j = 0; j < cs.size(); j++) {
            if (c.mark()) break;
            CRef dr = cs[j];
            const Clause& d = ca[dr];
            if (d.mark() != 0 || dr == cr) continue;
            if (subsumption_lim != -1 && d.size() >= subsumption_lim) continue;

            Lit l = subsumes(c, d);
            if (l == lit_Undef) {
                subsumed++;
                removeClause(dr);
            } else if (l != lit_Error) {
                deleted_literals++;
                if (!strengthenClause(dr, ~l)) return false;
                // The entry at j moved out of best's list: look at j again.
                if (var(l) == best) j--;
            }
        }
    }
    return true;
}

//=================================================================================================
// Asymmetric branching.

bool SimpSolver::implied(const vec<Lit>& c) {
    // Each unassigned literal is set false on a new level; a conflict shows the clause follows
    // from the others. A literal already true returns false. Both exits cancel back to level 0.
    newDecisionLevel();
    for (int i = 0; i < c.size(); i++) {
        if (value(c[i]) == l_True) {
            cancelUntil(0);
            return false;
        } else if (value(c[i]) != l_False) {
            uncheckedEnqueue(~c[i]);
        }
    }
    bool result = propagate() != CRef_Undef;
    cancelUntil(0);
    return result;
}

// l ends as the last literal that is v's or false at level 0; a conflict from setting all other
// literals false lets strengthenClause drop it.
bool SimpSolver::asymm(Var v, CRef cr) {
    Clause& c = ca[cr];
    if (c.mark() || satisfied(c)) return true;

    newDecisionLevel();
    Lit l = lit_Undef;
    for (int i = 0; i < c.size(); i++) {
        if (var(c[i]) == v || value(c[i]) == l_False) {
            l = c[i];
        } else if (value(c[i]) == l_True) {
            // A true literal beyond the ones the incremental satisfied() test
            // looks at: the clause is satisfied, and assigning its negation
            // would overwrite a level-0 value.
            cancelUntil(0);
            return true;
        } else {
            uncheckedEnqueue(~c[i]);
        }
    }

    bool conflict_found = propagate() != CRef_Undef;
    cancelUntil(0);
    if (conflict_found) return strengthenClause(cr, l);
    return true;
}

bool SimpSolver::asymmVar(Var v) {
    const vec<CRef>& cls = occ_lists.lookup(v);
    if (value(v) != l_Undef || cls.size() == 0) return true;

    for (int i = 0; i < cls.size(); i++)
        if (!asymm(v, cls[i])) return false;

    // Strengthened clauses were queued for subsumption, so the check runs before returning.
    return backwardSubsumptionCheck();
}

//=================================================================================================
// Variable elimination.

static void mkElimClause(vec<uint32_t>& elimclauses, Lit x) {
    // elim_clauses layout: each record is its literals followed by its length; a unit record is
    // the literal, then 1.
    elimclauses.push((uint32_t)toInt(x));
    elimclauses.push(1);
}

static void mkElimClause(vec<uint32_t>& elimclauses, Var v, const Clause& c) {
    int first = elimclauses.size();
    int v_pos = -1;
    for (int i = 0; i < c.size(); i++) {
        elimclauses.push((uint32_t)toInt(c[i]));
        if (var(c[i]) == v) v_pos = i + first;
    }
    // The eliminated variable's literal goes first.
    uint32_t tmp = elimclauses[v_pos];
    elimclauses[v_pos] = elimclauses[first];
    elimclauses[first] = tmp;
    elimclauses.push((uint32_t)c.size());
}

static bool containsLit(const Clause& c, Lit p) {
    for (int i = 0; i < c.size(); i++)
        if (c[i] == p) return true;
    return false;
}

bool SimpSolver::eliminateVar(Var v) {
    const vec<CRef>& cls = occ_lists.lookup(v);

    vec<CRef> pos, neg;
    // Each clause of v's list goes to pos when it holds v positively, otherwise to neg.
    for (int i = 0; i < cls.size(); i++) (containsLit(ca[cls[i]], mkLit(v)) ? pos : neg).push(cls[i]);

    // Count the non-tautological resolvents and give up at the first excess.
    int cnt = 0;
    int clause_size = 0;
    for (int i = 0; i < pos.size(); i++)
        for (int j = 0; j < neg.size(); j++)
            if (merge(ca[pos[i]], ca[neg[j]], v, clause_size) &&
                (++cnt > cls.size() + grow || (clause_lim != -1 && clause_size > clause_lim)))
                return true;

    eliminated[v] = 1;
    // The search never branches on an eliminated variable; its value comes from extendModel.
    setDecisionVar(v, false);

    // Keep the smaller side for the model extension.
    if (pos.size() > neg.size()) {
        for (int i = 0; i < neg.size(); i++) mkElimClause(elim_clauses, v, ca[neg[i]]);
        mkElimClause(elim_clauses, mkLit(v));
    } else {
        for (int i = 0; i < pos.size(); i++) mkElimClause(elim_clauses, v, ca[pos[i]]);
        mkElimClause(elim_clauses, ~mkLit(v));
    }

    // Resolvents go through addClause_, which indexes them and queues them for subsumption.
    for (int i = 0; i < pos.size(); i++)
        for (int j = 0; j < neg.size(); j++)
            if (merge(ca[pos[i]], ca[neg[j]], v, addBuffer) && !addClause_(addBuffer)) return false;

    for (int i = 0; i < cls.size(); i++) removeClause(cls[i]);

    occ_lists[v].clear(true);
    if (watches[mkLit(v)].size() == 0) watches[mkLit(v)].clear(true);
    if (watches[~mkLit(v)].size() == 0) watches[~mkLit(v)].clear(true);

    return backwardSubsumptionCheck();
}

// Each clause of v is re-added with v replaced by x, keeping the sign: (~v, a) becomes (~x, a).
bool SimpSolver::substitute(Var v, Lit x) {
    if (!ok) return false;

    eliminated[v] = 1;
    setDecisionVar(v, false);
    const vec<CRef>& cls = occ_lists.lookup(v);

    for (int i = 0; i < cls.size(); i++) {
        addBuffer.clear();
        const Clause& c = ca[cls[i]];
        for (int j = 0; j < c.size(); j++) {
            Lit p = c[j];
            addBuffer.push(var(p) == v ? x ^ sign(p) : p);
        }
        if (!addClause_(addBuffer)) return ok = false;
        removeClause(cls[i]);
    }
    return true;
}

// Walks the records backwards: the length read at i gives j, the literals after the first are
// checked, and only if all are false under the model is the first literal (v's) made true.
// Example: record (~v, a) with a false sets v false.
void SimpSolver::extendModel() {
    int i, j;
    for (i = elim_clauses.size() - 1; i > 0; i -= j) {
        bool satisfied_by_rest = false;
        for (j = (int)elim_clauses[i--]; j > 1; j--, i--) {
            if (modelValue(toLit((int)elim_clauses[i])) != l_False) {
                satisfied_by_rest = true;
                break;
            }
        }
        if (!satisfied_by_rest) {
            Lit x = toLit((int)elim_clauses[i]);
            model[var(x)] = sign(x) ? l_False : l_True;
        }
    }
}

//=================================================================================================
// The preprocessing driver.

bool SimpSolver::eliminationLoop() {
    // Resolvents and strengthenings touch variables and refill the heap, so the outer loop repeats
    // until no work is left.
    while (touched_count > 0 || bwdsub_trail_head < trail.size() || elim_heap.size() > 0) {
        gatherTouchedClauses();

        if ((subsumption_queue.size() > 0 || bwdsub_trail_head < trail.size()) && !backwardSubsumptionCheck(true))
            return false;

        if (asynch_interrupt) {
            elim_heap.clear();
            return true;
        }

        for (int cnt = 0; !elim_heap.empty(); cnt++) {
            Var elim = elim_heap.removeMin();
            if (asynch_interrupt) break;
            if (eliminated[elim] || value(elim) != l_Undef) continue;

            if (verbosity >= 2 && cnt % 100 == 0) std::printf("elimination left: %10d\r", elim_heap.size());

            if (use_asymm) {
                // The variable must survive its own asymmetric branching.
                char was_frozen = frozen[elim];
                frozen[elim] = 1;
                if (!asymmVar(elim)) return false;
                frozen[elim] = was_frozen;
            }

            // The value is checked again because asymmVar may have assigned the variable.
            if (use_elim && value(elim) == l_Undef && !frozen[elim] && !eliminateVar(elim)) return false;

            checkGarbage(simp_garbage_frac);
        }
    }
    return true;
}

bool SimpSolver::eliminate(bool turn_off_elim) {
    if (!Solver::simplify()) return false;
    if (!simp_enabled) return true;

    // Above this clause count the preprocessing loop is skipped, but the clean-up below still
    // runs.
    if (nClauses() > 4800000) {
        std::printf("c Too many clauses... No preprocessing\n");
    } else if (!eliminationLoop()) {
        ok = false;
    }

    // Turning off frees every simplification structure; garbageCollect then copies the clauses
    // into an allocator without the extra field.
    if (turn_off_elim) {
        touched.clear(true);
        occ_lists.clear(true);
        occ_count.clear(true);
        elim_heap.clear(true);
        subsumption_queue.clear(true);

        simp_enabled = false;
        remove_satisfied = true;
        ca.extra_clause_field = false;

        rebuildOrderHeap();
        garbageCollect();
    } else {
        cleanUpClauses();
        checkGarbage();
    }

    if (verbosity >= 1 && elim_clauses.size() > 0)
        std::printf("c |  Eliminated clauses:     %10.2f Mb                                                                |\n",
                    (double)elim_clauses.size() * sizeof(uint32_t) / (1024 * 1024));

    return ok;
}

// cleanAll purges the smudged occurrence lists; clauses with mark 0 are kept, in order.
void SimpSolver::cleanUpClauses() {
    occ_lists.cleanAll();
    int i, j;
    for (i = j = 0; i < clauses.size(); i++)
        if (ca[clauses[i]].mark() == 0) clauses[j++] = clauses[i];
    clauses.shrink_(i - j);
}

lbool SimpSolver::solve_(bool do_simp, bool turn_off_simp) {
    // Holds only the variables this call froze, so that exactly those are unfrozen afterwards.
    vec<Var> extra_frozen;
    lbool result = l_True;

    do_simp &= simp_enabled;
    if (do_simp) {
        // Assumptions must survive this call's preprocessing.
        for (int i = 0; i < assumptions.size(); i++) {
            Var v = var(assumptions[i]);
            if (!frozen[v]) {
                frozen[v] = 1;
                extra_frozen.push(v);
            }
        }
        result = eliminate(turn_off_simp) ? l_True : l_False;
        if (result == l_False) {
            // Unsatisfiable without assumptions: no failed assumptions, and no
            // stale core or model of an earlier call.
            conflict.clear();
            model.clear();
            if (verbosity >= 1)
                std::printf("===============================================================================\n");
        }
    }

    if (result == l_True) {
        result = Solver::solve_();
        // Eliminated variables get no value from the search, so the model is extended only after a
        // satisfiable result.
        if (result == l_True) extendModel();
    }

    if (do_simp) {
        for (int i = 0; i < extra_frozen.size(); i++) {
            frozen[extra_frozen[i]] = 0;
            // Unfrozen variables return to the elimination heap for later calls.
            if (simp_enabled) updateElimHeap(extra_frozen[i]);
        }
    }
    return result;
}

//=================================================================================================
// Garbage collection.

void SimpSolver::relocAll(ClauseAllocator& to) {
    // Occurrence lists, the queue and the scratch unit hold clause references that must be moved
    // along; when simplification is off they have been cleared.
    if (!simp_enabled) return;

    for (int v = 0; v < nVars(); v++) {
        vec<CRef>& cs = occ_lists[v];
        for (int j = 0; j < cs.size(); j++) ca.reloc(cs[j], to);
    }
    for (int i = 0; i < subsumption_queue.size(); i++) ca.reloc(subsumption_queue[i], to);
    ca.reloc(bwdsub_unit, to);
}

void SimpSolver::garbageCollect() {
    // The new allocator is sized for the live part, size minus wasted, falling back to 0 instead
    // of wrapping when wasted is not smaller.
    ClauseAllocator to(ca.size() > ca.wasted() ? ca.size() - ca.wasted() : 0);

    // Clauses removed earlier are compacted out first, so they are not copied.
    cleanUpClauses();
    to.extra_clause_field = ca.extra_clause_field;
    relocAll(to);
    Solver::relocAll(to);
    if (verbosity >= 2)
        std::printf("|  Garbage collection:   %12d bytes => %12d bytes             |\n",
                    (int)(ca.size() * 4u), (int)(to.size() * 4u));
    to.moveTo(ca);
}

}  // namespace GLUCOSE_NS
