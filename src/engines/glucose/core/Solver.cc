// The Glucose CDCL search (compiled once per build namespace): propagation,
// analysis with LBD, restarts and clause-database reduction.
#include "engines/glucose/core/build_ns.hh"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace GLUCOSE_NS {

namespace {
// Adds inc to an int32 schedule value without passing INT32_MAX.
inline void addSaturating(int& x, int inc) {
    // The sum is formed in 64 bits so that an increment past INT32_MAX cannot wrap; for example x
    // = INT32_MAX - 5 with inc = 300 gives INT32_MAX rather than a negative schedule value.
    int64_t sum = (int64_t)x + (int64_t)inc;
    x = sum > INT32_MAX ? INT32_MAX : (int)sum;
}
}  // namespace

//=================================================================================================
// Construction.

Solver::Solver()
    : verbosity(0),
      reportInterval(1000),
      K(opt_K),
      R(opt_R),
      sizeLBDQueue(opt_size_lbd_queue),
      sizeTrailQueue(opt_size_trail_queue),
      firstReduceDB(opt_first_reduce_db),
      incReduceDB(opt_inc_reduce_db),
      specialIncReduceDB(opt_spec_inc_reduce_db),
      lbLBDFrozenClause(opt_lb_lbd_frozen_clause),
      lbSizeMinimizingClause(opt_lb_size_minimzing_clause),
      lbLBDMinimizingClause(opt_lb_lbd_minimzing_clause),
      var_decay(opt_var_decay),
      clause_decay(opt_clause_decay),
      random_var_freq(opt_random_var_freq),
      random_seed(opt_random_seed),
      ccmin_mode(opt_ccmin_mode),
      phase_saving(opt_phase_saving),
      randomPolarity(false),
      rnd_init_act(opt_rnd_init_act),
      garbage_frac(opt_garbage_frac),
      certifiedOutput(nullptr),
      certifiedUNSAT(opt_certified),
      nbRemovedClauses(0),
      nbReducedClauses(0),
      nbDL2(0),
      nbBin(0),
      nbUn(0),
      nbReduceDB(0),
      solves(0),
      starts(0),
      decisions(0),
      rnd_decisions(0),
      propagations(0),
      conflicts(0),
      nbstopsrestarts(0),
      nbstopsrestartssame(0),
      lastblockatrestart(0),
      dec_vars(0),
      clauses_literals(0),
      learnts_literals(0),
      max_literals(0),
      tot_literals(0),
      curRestart(1),
      ok(true),
      cla_inc(1),
      var_inc(1),
      watches(WatcherDeleted(ca)),
      watchesBin(WatcherDeleted(ca)),
      qhead(0),
      simpDB_assigns(-1),
      simpDB_props(0),
      order_heap(VarOrderLt(activity)),
      progress_estimate(0),
      remove_satisfied(true),
      nbclausesbeforereduce(0),
      sumLBD(0),
      MYFLAG(0),
      conflict_budget(-1),
      propagation_budget(-1),
      asynch_interrupt(false),
      incremental(opt_incremental ? 1 : 0),
      nbVarsInitialFormula(INT32_MAX),
      totalTime4Sat(0.),
      totalTime4Unsat(0.),
      nbSatCalls(0),
      nbUnsatCalls(0) {
    // Both moving-average queues get their window sizes from the options; the restart tests in
    // search read these queues after every conflict.
    lbdQueue.initSize((int)sizeLBDQueue);
    trailQueue.initSize((int)sizeTrailQueue);
    // The first clause-database reduction happens once conflicts reach this value, because
    // curRestart starts at 1 and search compares conflicts with curRestart times this value.
    nbclausesbeforereduce = firstReduceDB;

    if (certifiedUNSAT) {
        const char* name = opt_certified_file;
        // The option value "NULL" sends the proof to standard output instead of to a file.
        if (std::strcmp(name, "NULL") == 0) name = "/dev/stdout";
        certifiedOutput = std::fopen(name, "wb");
        if (certifiedOutput == nullptr) {
            std::fprintf(stderr, "could not open file %s\n", name);
            // A proof was requested but cannot be written, so the process exits rather than
            // solving without a certificate.
            std::exit(1);
        }
    }
}

Solver::~Solver() {}

//=================================================================================================
// Variables and clauses.

Var Solver::newVar(bool sign, bool dvar) {
    // The new variable takes the next free index, so every per-variable vector below grows by
    // exactly one entry and stays indexable by v.
    int v = nVars();
    watches.init(mkLit(v, false));
    watches.init(mkLit(v, true));
    watchesBin.init(mkLit(v, false));
    watchesBin.init(mkLit(v, true));
    assigns.push(l_Undef);
    vardata.push(mkVarData(CRef_Undef, 0));
    activity.push(rnd_init_act ? drand(random_seed) * 0.00001 : 0);
    seen.push(0);
    permDiff.push(0);
    savedPolarity.push(sign);
    userPolarity.push(l_Undef);
    // The entry is pushed with its default value; setDecisionVar below sets the real flag and
    // updates dec_vars and the order heap.
    decision.push();
#if GLUCOSE_INCREMENTAL_BUILD
    assumptionFlags.push(0);
#endif
    // propagate writes into the trail through a raw pointer and never grows it, so the trail must
    // always have room for one literal per variable.
    trail.capacity(v + 1);
    setDecisionVar(v, dvar);
    return v;
}

bool Solver::addClause_(vec<Lit>& ps) {
    // Once the clause set is unsatisfiable, every later clause is refused.
    if (!ok) return false;

    // Sorting puts duplicate literals next to each other and puts x directly beside ~x, which the
    // filtering loop below depends on.
    sort(ps);

    vec<Lit> oc;
    // In proof mode the clause as given is kept; it only has to be rewritten in the proof if some
    // literal already has a value at level 0.
    bool somethingToProve = false;
    if (certifiedUNSAT) {
        for (int i = 0; i < ps.size(); i++) {
            oc.push(ps[i]);
            if (value(ps[i]) == l_True || value(ps[i]) == l_False) somethingToProve = true;
        }
    }

    Lit p;
    int i, j;
    // p is the last literal kept. A true literal or a literal equal to ~p means the clause is
    // already satisfied or is a tautology, so it is dropped and true returned. False literals and
    // repeats of p are skipped. For example, with b false, the sorted clause [a, a, b] becomes
    // [a].
    for (i = j = 0, p = lit_Undef; i < ps.size(); i++)
        if (value(ps[i]) == l_True || ps[i] == ~p)
            return true;
        else if (value(ps[i]) != l_False && ps[i] != p)
            ps[j++] = p = ps[i];
    // The length shrinks by the number of dropped literals; i has reached ps.size() here, so i - j
    // is exactly that count.
    ps.shrink(i - j);

    if (certifiedUNSAT && somethingToProve) {
        // The shortened clause is added to the proof first and the original is deleted after, so
        // the proof always contains a clause that implies the original.
        writeProofClause(ps, ps.size(), false);
        writeProofClause(oc, oc.size(), true);
    }

    // Every literal was false, so the empty clause makes the problem unsatisfiable for good.
    if (ps.size() == 0)
        return ok = false;
    else if (ps.size() == 1) {
        uncheckedEnqueue(ps[0]);
        // A unit clause is not stored; its literal is assigned without a reason and propagated at
        // once, and a conflict here also makes the problem unsatisfiable.
        return ok = (propagate() == CRef_Undef);
    } else {
        CRef cr = ca.alloc(ps, false);
        clauses.push(cr);
        attachClause(cr);
    }
    return true;
}

// Each clause is watched on its first two literals, in the list of each literal's negation, with
// the other watched literal as blocker; binary clauses go to their own lists so propagate can
// handle them without touching the arena.
void Solver::attachClause(CRef cr) {
    const Clause& c = ca[cr];
    if (c.size() == 2) {
        watchesBin[~c[0]].push(Watcher(cr, c[1]));
        watchesBin[~c[1]].push(Watcher(cr, c[0]));
    } else {
        watches[~c[0]].push(Watcher(cr, c[1]));
        watches[~c[1]].push(Watcher(cr, c[0]));
    }
    // These literal totals set how many propagations simplify waits before running again.
    if (c.learnt())
        learnts_literals += c.size();
    else
        clauses_literals += c.size();
}

void Solver::detachClause(CRef cr, bool strict) {
    const Clause& c = ca[cr];
    // The clause size picks the list it was attached to, so a clause's size must not change
    // between attach and detach.
    OccLists<Lit, vec<Watcher>, WatcherDeleted>& ws = c.size() == 2 ? watchesBin : watches;
    // Strict removal deletes the two watchers at once; otherwise the lists are only marked dirty,
    // and cleanAll later removes watchers whose clause the WatcherDeleted predicate reports as
    // deleted.
    if (strict) {
        remove(ws[~c[0]], Watcher(cr, c[1]));
        remove(ws[~c[1]], Watcher(cr, c[0]));
    } else {
        ws.smudge(~c[0]);
        ws.smudge(~c[1]);
    }
    if (c.learnt())
        learnts_literals -= c.size();
    else
        clauses_literals -= c.size();
}

void Solver::removeClause(CRef cr) {
    Clause& c = ca[cr];
    // In proof mode every removed clause is recorded as a deletion before its memory is freed.
    if (certifiedUNSAT) writeProofClause(c, c.size(), true);
    detachClause(cr);
    // If the clause is the reason of a current assignment, that reason is cleared so that analysis
    // and relocation never follow a freed clause.
    if (locked(c)) {
        Lit implied = lockedBy(c, c[0]) ? c[0] : c[1];
        vardata[var(implied)].reason = CRef_Undef;
    }
    // Mark 1 is the flag the deletion predicates test, which lets lazily cleaned watch and
    // occurrence lists drop this clause later.
    c.mark(1);
    ca.free(cr);
}

bool Solver::satisfied(const Clause& c) const {
    // In incremental mode only the two watched positions are checked, so a clause that is true
    // only through a later literal is kept.
    if (incremental) return value(c[0]) == l_True || value(c[1]) == l_True;
    for (int i = 0; i < c.size(); i++)
        if (value(c[i]) == l_True) return true;
    return false;
}

//=================================================================================================
// Backtracking and decisions.

void Solver::cancelUntil(int level) {
    // Nothing is undone when the solver is already at or below the target level.
    if (decisionLevel() > level) {
        int start = trail_lim[level];
        int lastStart = trail_lim.last();
        for (int c = trail.size() - 1; c >= start; c--) {
            Var x = var(trail[c]);
            assigns[x] = l_Undef;
            // With phase_saving above 1 every undone variable keeps its last sign; with 1 only
            // those assigned at the deepest level do (positions after lastStart); with 0 none do.
            if (phase_saving > 1 || (phase_saving == 1 && c > lastStart)) savedPolarity[x] = sign(trail[c]);
            // Each unassigned variable goes back into the order heap so it can be chosen again.
            insertVarOrder(x);
        }
        // Propagation resumes from the start of the undone part, which is the new end of the
        // trail.
        qhead = start;
        trail.shrink_(trail.size() - start);
        trail_lim.shrink_(trail_lim.size() - level);
    }
}

Lit Solver::pickBranchLit() {
    Var next = var_Undef;

    // With probability random_var_freq a random heap entry is tried first; it stays in the heap,
    // and if it is already assigned or not a decision variable the loop below replaces it.
    if (drand(random_seed) < random_var_freq && !order_heap.empty()) {
        next = order_heap[irand(random_seed, order_heap.size())];
        if (value(next) == l_Undef && decision[next]) rnd_decisions++;
    }

    // Variables are popped by activity until one is unassigned and a decision variable; an empty
    // heap means every decision variable has a value.
    while (next == var_Undef || value(next) != l_Undef || !decision[next]) {
        if (order_heap.empty()) return lit_Undef;
        next = order_heap.removeMin();
    }

    // Bit 1 of the raw value is clear only for a defined user polarity; raw value 0 then yields
    // the negated literal and any other defined value the positive one.
    uint8_t user = userPolarity[next].raw();
    if ((user & 2) == 0) return mkLit(next, user == 0);
    if (randomPolarity) return mkLit(next, drand(random_seed) < 0.5);
    // Without a user choice or random polarity, the saved sign from the last backtrack is used,
    // starting from the sign passed to newVar.
    return mkLit(next, savedPolarity[next] != 0);
}

// The heap is rebuilt from scratch with only unassigned decision variables, which drops the
// variables fixed at level 0.
void Solver::rebuildOrderHeap() {
    vec<Var> vs;
    for (Var v = 0; v < nVars(); v++)
        if (decision[v] && value(v) == l_Undef) vs.push(v);
    order_heap.build(vs);
}

//=================================================================================================
// Propagation.

CRef Solver::propagate() {
    CRef confl = CRef_Undef;
    int num_props = 0;
    // Both lists are cleaned first so that no watcher of a lazily detached clause is followed
    // during this pass.
    watches.cleanAll();
    watchesBin.cleanAll();

    // The assignment, reasons, arena and trail are reached through locals:
    // the stores into clauses and watch lists would otherwise make the
    // compiler reload them from the solver at every step. None of them is
    // reallocated here (the trail has room for every variable, see newVar).
    lbool* const vals = assigns;
    // The reason/level pairs are written through this pointer; the vector has one entry per
    // variable, so no write goes past its end.
    VarData* const vdata = vardata;
    uint32_t* const arena = ca.memory;
    Lit* const trail_lits = trail;
    int trail_size = trail.size();
    const int level = decisionLevel();
    // XOR with the literal's sign turns the variable's value into the literal's value, so a
    // negated literal of a true variable reads as false.
    auto val = [vals](Lit q) { return vals[var(q)] ^ sign(q); };
    auto enqueue = [&](Lit q, CRef from) {
        // Stores the variable value that makes q true, with the reason clause and the current
        // level, and appends q to the local trail end.
        vals[var(q)] = lbool((uint8_t)sign(q));
        vdata[var(q)] = mkVarData(from, level);
        trail_lits[trail_size++] = q;
    };

    while (qhead < trail_size) {
        Lit p = trail_lits[qhead++];
        vec<Watcher>& ws = watches[p];
        Watcher *i, *j, *end;
        num_props++;

        // Binary clauses first: the blocker is the other literal.
        vec<Watcher>& wbin = watchesBin[p];
        // A binary clause is unit as soon as p is true: its other literal, kept as the blocker, is
        // either already true, becomes true now, or is false, which is a conflict.
        for (Watcher *k = wbin, *kend = k + wbin.size(); k != kend; k++) {
            Lit imp = k->blocker;
            lbool v = val(imp);
            if (v == l_False) {
                // The local trail length is written back before returning early, otherwise the
                // literals enqueued in this call would be lost from the trail.
                trail.sz = trail_size;
                return k->cref;
            }
            if (v == l_Undef) enqueue(imp, k->cref);
        }

        // i reads the watchers and j writes back those that stay in this list; a watcher moved to
        // another literal's list is not copied, so the list shrinks by i - j at the end.
        for (i = j = (Watcher*)ws, end = i + ws.size(); i != end;) {
            Lit blocker = i->blocker;
            // A true blocker means the clause is satisfied, so its arena memory is never touched.
            if (val(blocker) == l_True) {
                *j++ = *i++;
                continue;
            }

            CRef cr = i->cref;
            Clause& c = *reinterpret_cast<Clause*>(arena + cr);
            Lit* lits = &c[0];
            Lit false_lit = ~p;
            // The false literal is moved to position 1, so position 0 always holds the other
            // watched literal.
            if (lits[0] == false_lit) lits[0] = lits[1], lits[1] = false_lit;
            i++;

            Lit first = lits[0];
            Watcher w = Watcher(cr, first);
            // A true first literal satisfies the clause; it is kept as the new blocker so the next
            // visit can skip the clause sooner.
            if (first != blocker && val(first) == l_True) {
                *j++ = w;
                continue;
            }

            // Look for a new literal to watch.
            const int size = c.size();
            // Below the assumption levels, a non-false selector literal is only remembered while
            // the scan goes on looking for a true or non-selector literal; if none turns up, the
            // last selector found is watched. Above those levels the first non-false literal is
            // taken.
            if (incremental) {
                int choosenPos = -1;
                for (int k = 2; k < size; k++) {
                    if (val(lits[k]) != l_False) {
                        if (level > assumptions.size()) {
                            choosenPos = k;
                            break;
                        }
                        choosenPos = k;
                        if (val(lits[k]) == l_True || !isSelector(var(lits[k]))) break;
                    }
                }
                if (choosenPos != -1) {
                    // The replacement literal becomes the second watch and the false literal takes
                    // its old position; the watcher goes to the new literal's list and is not
                    // copied back here.
                    lits[1] = lits[choosenPos];
                    lits[choosenPos] = false_lit;
                    watches[~lits[1]].push(w);
                    goto NextClause;
                }
            } else {
                for (int k = 2; k < size; k++)
                    if (val(lits[k]) != l_False) {
                        lits[1] = lits[k];
                        lits[k] = false_lit;
                        watches[~lits[1]].push(w);
                        goto NextClause;
                    }
            }

            // No new watch: the clause is unit or conflicting.
            *j++ = w;
            // Every other literal is false: the clause is a conflict if its first literal is false
            // too, otherwise it is unit and that literal is enqueued with the clause as reason.
            if (val(first) == l_False) {
                confl = cr;
                // Moving qhead to the trail end stops the outer loop, and the watchers not yet
                // visited are copied so that none of them is lost.
                qhead = trail_size;
                while (i < end) *j++ = *i++;
            } else
                enqueue(first, cr);

        NextClause:;
        }
        // Drops the watchers that were moved to other lists.
        ws.shrink_(int(i - j));
    }
    trail.sz = trail_size;
    propagations += num_props;
    // simplify does nothing while this count stays positive, so it only runs after a set number of
    // propagations.
    simpDB_props -= num_props;

    return confl;
}

//=================================================================================================
// Conflict analysis.

void Solver::analyze(CRef confl, vec<Lit>& out_learnt, vec<Lit>& selectors, int& out_btlevel,
                     unsigned int& lbd, unsigned int& szWithoutSelectors) {
    int pathC = 0;
    Lit p = lit_Undef;

    // Position 0 is kept free for the asserting literal, which is known only when the walk over
    // the current level ends.
    out_learnt.push();  // room for the asserting literal
    int index = trail.size() - 1;

    do {
        Clause& c = ca[confl];

        // Binary reasons are not ordered by propagation.
        if (p != lit_Undef && c.size() == 2 && value(c[0]) == l_False) {
            Lit tmp = c[0];
            c[0] = c[1];
            c[1] = tmp;
        }

        if (c.learnt()) claBumpActivity(c);

        // A learnt clause that turns out better than recorded gets a lower LBD.
        if (c.learnt() && c.lbd() > 2) {
            unsigned int nblevels = computeLBD(c);
            // The recorded LBD changes only when the new count is lower by at least two; for
            // example a clause with LBD 6 and 4 levels now is set to 4, but not when 5 levels are
            // found.
            if (nblevels + 1 < c.lbd()) {
                // The test uses the LBD before the update; a clause that passes cannot be removed
                // at the next reduceDB.
                if (c.lbd() <= lbLBDFrozenClause) c.setCanBeDel(false);
                c.setLBD(nblevels);
            }
        }

        for (int j = (p == lit_Undef) ? 0 : 1; j < c.size(); j++) {
            Lit q = c[j];
            Var vq = var(q);
            // Each variable is visited at most once, and level-0 literals are left out because
            // they are always false.
            if (!seen[vq] && level(vq) > 0) {
                if (!isSelector(vq)) varBumpActivity(vq);
                seen[vq] = 1;
                // Literals at the current level are counted in pathC and resolved away later;
                // lower-level literals go straight into the clause, and selector literals are kept
                // apart.
                if (level(vq) >= decisionLevel()) {
                    pathC++;
                    if (!isSelector(vq) && reason(vq) != CRef_Undef && ca[reason(vq)].learnt())
                        lastDecisionLevel.push(q);
                } else {
                    if (isSelector(vq))
                        selectors.push(q);
                    else
                        out_learnt.push(q);
                }
            }
        }

        // Next literal of the current level to resolve on.
        while (!seen[var(trail[index--])]);
        // The walk goes backward along the trail to the next marked literal; the post-decrement
        // leaves index one below it, hence the + 1.
        p = trail[index + 1];
        confl = reason(var(p));
        seen[var(p)] = 0;
        // When pathC reaches zero, p is the only current-level literal left, the first UIP.
        pathC--;
    } while (pathC > 0);
    // The negation of the UIP is the literal that becomes true after backjumping.
    out_learnt[0] = ~p;

    // Selector literals go to the end of the clause.
    for (int i = 0; i < selectors.size(); i++) out_learnt.push(selectors[i]);

    int i, j;
    // The copy keeps every literal marked so far, including those the minimization below removes,
    // so all their marks can be cleared at the end.
    out_learnt.copyTo(analyze_toclear);
    // Mode 2 drops a literal when litRedundant shows that the other clause literals imply it
    // through its reasons; the OR of the literals' abstract levels lets that search stop at once
    // on a level not in the clause.
    if (ccmin_mode == 2) {
        uint32_t abstract_level = 0;
        for (i = 1; i < out_learnt.size(); i++) abstract_level |= abstractLevel(var(out_learnt[i]));
        for (i = j = 1; i < out_learnt.size(); i++)
            if (reason(var(out_learnt[i])) == CRef_Undef || !litRedundant(out_learnt[i], abstract_level))
                out_learnt[j++] = out_learnt[i];
    } else if (ccmin_mode == 1) {
        // Mode 1 drops a literal only if every literal of its reason, the implied one aside, is
        // already marked or fixed at level 0.
        for (i = j = 1; i < out_learnt.size(); i++) {
            Var x = var(out_learnt[i]);
            if (reason(x) == CRef_Undef)
                out_learnt[j++] = out_learnt[i];
            else {
                const Clause& c = ca[reason(x)];
                for (int k = (c.size() == 2) ? 0 : 1; k < c.size(); k++)
                    if (!seen[var(c[k])] && level(var(c[k])) > 0) {
                        out_learnt[j++] = out_learnt[i];
                        break;
                    }
            }
        }
    } else
        i = j = out_learnt.size();

    // max_literals counts the clause sizes before minimization and tot_literals the sizes after.
    max_literals += out_learnt.size();
    out_learnt.shrink_(i - j);
    tot_literals += out_learnt.size();

    // Binary-clause minimization is tried only on short clauses outside incremental mode.
    if (!incremental && out_learnt.size() <= lbSizeMinimizingClause) minimisationWithBinaryResolution(out_learnt);

    // Backtrack level: the highest level among the other literals, moved to position 1.
    if (out_learnt.size() == 1)
        out_btlevel = 0;
    else {
        // The literal with the highest level among positions 1 onward is moved to position 1 so it
        // is watched along with the asserting literal; for example levels [7, 2, 5, 3] become [7,
        // 5, 2, 3] and the backjump goes to level 5.
        int max_i = 1;
        for (int k = 2; k < out_learnt.size(); k++)
            if (level(var(out_learnt[k])) > level(var(out_learnt[max_i]))) max_i = k;
        Lit tmp = out_learnt[max_i];
        out_learnt[max_i] = out_learnt[1];
        out_learnt[1] = tmp;
        out_btlevel = level(var(tmp));
    }

    if (incremental) {
        // Selectors sit at the end of the clause, so counting stops at the first selector after
        // position 0.
        szWithoutSelectors = 0;
        for (int k = 0; k < out_learnt.size(); k++) {
            if (!isSelector(var(out_learnt[k])))
                szWithoutSelectors++;
            else if (k > 0)
                break;
        }
    } else
        szWithoutSelectors = out_learnt.size();

    // The LBD is computed over the clause without its trailing selector literals.
    lbd = computeLBD(out_learnt, out_learnt.size() - selectors.size());

    // Literals of the last level implied by good learnt clauses get one more bump.
    for (int k = 0; k < lastDecisionLevel.size(); k++)
        if (ca[reason(var(lastDecisionLevel[k]))].lbd() < lbd) varBumpActivity(var(lastDecisionLevel[k]));
    // The list is filled again during the next conflict analysis, so it is emptied here.
    lastDecisionLevel.clear();

    // Every mark set during this analysis is cleared, so seen is all zero again before the next
    // conflict.
    for (int k = 0; k < analyze_toclear.size(); k++) seen[var(analyze_toclear[k])] = 0;
    for (int k = 0; k < selectors.size(); k++) seen[var(selectors[k])] = 0;
}

bool Solver::litRedundant(Lit p, uint32_t abstract_levels) {
    // The marks and reasons are reached through locals: the byte stores into
    // `seen` would otherwise make the compiler reload them at every step.
    char* const marks = seen;
    const VarData* const vdata = vardata;
    uint32_t* const arena = ca.memory;
    // Depth-first search over reasons, starting from p's reason.
    analyze_stack.clear();
    analyze_stack.push(p);
    // Marks added after this position belong to the current search and are undone if it fails.
    int top = analyze_toclear.size();
    while (analyze_stack.size() > 0) {
        CRef rc = vdata[var(analyze_stack.last())].reason;
        analyze_stack.pop();
        Clause& c = *reinterpret_cast<Clause*>(arena + rc);
        Lit* lits = &c[0];
        const int size = c.size();

        // Binary reasons are not ordered by propagation, so the implied literal is moved to
        // position 0 before positions 1 onward are read.
        if (size == 2 && value(lits[0]) == l_False) {
            Lit tmp = lits[0];
            lits[0] = lits[1];
            lits[1] = tmp;
        }

        for (int i = 1; i < size; i++) {
            Lit q = lits[i];
            const VarData& d = vdata[var(q)];
            if (!marks[var(q)] && d.level > 0) {
                // A literal without a reason, or whose level bit is not in the clause's level set,
                // cannot be shown implied, so the whole search fails.
                if (d.reason != CRef_Undef && ((1u << (d.level & 31)) & abstract_levels) != 0) {
                    marks[var(q)] = 1;
                    analyze_stack.push(q);
                    analyze_toclear.push(q);
                } else {
                    // Only the marks from this failed search are removed; marks from earlier
                    // successful calls stay, so later calls can reuse them.
                    for (int j = top; j < analyze_toclear.size(); j++) marks[var(analyze_toclear[j])] = 0;
                    analyze_toclear.shrink_(analyze_toclear.size() - top);
                    return false;
                }
            }
        }
    }
    // On success the new marks stay set and are cleared by analyze through analyze_toclear.
    return true;
}

void Solver::minimisationWithBinaryResolution(vec<Lit>& out_learnt) {
    // Clauses with LBD above lbLBDMinimizingClause are not shortened.
    unsigned int lbd = computeLBD(out_learnt);
    // watchesBin[p] holds the binary clauses that contain the asserting literal, with the other
    // literal as blocker.
    Lit p = ~out_learnt[0];
    if (lbd > lbLBDMinimizingClause) return;

    // A fresh stamp marks the clause's variables without clearing permDiff first.
    MYFLAG++;
    for (int i = 1; i < out_learnt.size(); i++) permDiff[var(out_learnt[i])] = MYFLAG;

    vec<Watcher>& wbin = watchesBin[p];
    int nb = 0;
    for (int k = 0; k < wbin.size(); k++) {
        Lit imp = wbin[k].blocker;
        // A true blocker whose variable is in the clause forms a binary clause that resolves its
        // negation away, since those literals are false under the current assignment.
        if (permDiff[var(imp)] == MYFLAG && value(imp) == l_True) {
            nb++;
            // The stamp is lowered so that each literal is counted only once and is recognized as
            // removable below.
            permDiff[var(imp)] = MYFLAG - 1;
        }
    }
    if (nb > 0) {
        nbReducedClauses++;
        int l = out_learnt.size() - 1;
        // Removable literals are swapped to the tail; i-- rechecks the literal swapped in, and the
        // bound stops the scan where the tail begins.
        for (int i = 1; i < out_learnt.size() - nb; i++) {
            if (permDiff[var(out_learnt[i])] != MYFLAG) {
                Lit tmp = out_learnt[l];
                out_learnt[l] = out_learnt[i];
                out_learnt[i] = tmp;
                l--;
                i--;
            }
        }
        // The nb removable literals now at the end are cut off.
        out_learnt.shrink_(nb);
    }
}

// The result holds p and the negations of the decision literals, the assumptions, that the trail
// shows led to p.
void Solver::analyzeFinal(Lit p, vec<Lit>& out_conflict) {
    out_conflict.clear();
    out_conflict.push(p);
    // At level 0 p depends on no assumption, so the result is p alone.
    if (decisionLevel() == 0) return;

    seen[var(p)] = 1;
    // The trail is walked backward over levels 1 and up, following reasons from marked variables;
    // a marked variable with no reason is a decision.
    for (int i = trail.size() - 1; i >= trail_lim[0]; i--) {
        Var x = var(trail[i]);
        if (seen[x]) {
            if (reason(x) == CRef_Undef)
                out_conflict.push(~trail[i]);
            else {
                const Clause& c = ca[reason(x)];
                // Binary reasons are not ordered, so every literal is read; this marks the
                // variable x itself, and that mark is cleared on the next line.
                for (int j = (c.size() == 2) ? 0 : 1; j < c.size(); j++)
                    if (level(var(c[j])) > 0) seen[var(c[j])] = 1;
            }
            seen[x] = 0;
        }
    }
    seen[var(p)] = 0;
}

//=================================================================================================
// Clause-database reduction and simplification.

namespace {
// The order sorts binary clauses last, then larger LBD first, then lower activity first, so the
// start of the list holds the clauses to remove first.
struct reduceDB_lt {
    ClauseAllocator& ca;
    explicit reduceDB_lt(ClauseAllocator& ca_) : ca(ca_) {}
    bool operator()(CRef x, CRef y) {
        const Clause& cx = ca[x];
        const Clause& cy = ca[y];
        if (cx.size() > 2 && cy.size() == 2) return true;
        if (cy.size() > 2 && cx.size() == 2) return false;
        // Two binary clauses compare equal.
        if (cx.size() == 2 && cy.size() == 2) return false;
        if (cx.lbd() > cy.lbd()) return true;
        if (cx.lbd() < cy.lbd()) return false;
        return cx.activity() < cy.activity();
    }
};
}  // namespace

void Solver::reduceDB() {
    int i, j;
    nbReduceDB++;
    sort(learnts, reduceDB_lt(ca));

    // An empty list has no middle or last clause to judge the schedule by.
    if (learnts.size() > 0) {
        // The middle clause after sorting having LBD at most 3 delays the next reduction by
        // specialIncReduceDB; the last clause having LBD at most 5 adds the same again.
        if (ca[learnts[learnts.size() / 2]].lbd() <= 3) addSaturating(nbclausesbeforereduce, specialIncReduceDB);
        if (ca[learnts.last()].lbd() <= 5) addSaturating(nbclausesbeforereduce, specialIncReduceDB);
    }

    // Remove about half of the clauses; binary, glue and protected ones stay.
    int limit = learnts.size() / 2;
    for (i = j = 0; i < learnts.size(); i++) {
        Clause& c = ca[learnts[i]];
        // Only the first half of the sorted list can be removed, and only long clauses with LBD
        // above 2 that are not protected and not the reason of an assignment.
        if (c.lbd() > 2 && c.size() > 2 && c.canBeDel() && !locked(c) && (i < limit)) {
            removeClause(learnts[i]);
            nbRemovedClauses++;
        } else {
            // Each protected clause raises the limit by one, so protected clauses do not use up
            // the half that gets removed.
            if (!c.canBeDel()) limit++;
            // Protection lasts one reduction; the clause has to earn it again through a lower LBD
            // during analysis.
            c.setCanBeDel(true);
            learnts[j++] = learnts[i];
        }
    }
    learnts.shrink_(i - j);
    // The arena is compacted if enough of it is now wasted.
    checkGarbage();
}

void Solver::removeSatisfied(vec<CRef>& cs) {
    int i, j;
    for (i = j = 0; i < cs.size(); i++) {
        Clause& c = ca[cs[i]];
        if (satisfied(c))
            removeClause(cs[i]);
        else
            cs[j++] = cs[i];
    }
    cs.shrink_(i - j);
}

bool Solver::simplify() {
    if (!ok || propagate() != CRef_Undef) return ok = false;

    // Nothing is done when no new level-0 assignment was made since the last run, or while the
    // propagation count has not run out.
    if (nAssigns() == simpDB_assigns || (simpDB_props > 0)) return true;

    removeSatisfied(learnts);
    // Problem clauses are only cleaned when remove_satisfied allows it.
    if (remove_satisfied) removeSatisfied(clauses);
    checkGarbage();
    rebuildOrderHeap();

    simpDB_assigns = nAssigns();
    // The next run has to wait for as many propagations as there are literals in the clause
    // database now.
    simpDB_props = (int64_t)(clauses_literals + learnts_literals);
    return true;
}

//=================================================================================================
// Search.

lbool Solver::search(int nof_conflicts) {
    int backtrack_level;
    vec<Lit> learnt_clause, selectors;
    unsigned int nblevels, szWoutSelectors;
    bool blocked = false;
    starts++;

    for (;;) {
        CRef confl = propagate();
        if (confl != CRef_Undef) {
            // Conflict.
            conflicts++;
            // Every 5000 conflicts the variable decay rises by 0.01 until it reaches 0.95.
            if (conflicts % 5000 == 0 && var_decay < 0.95) var_decay += 0.01;

            if (verbosity >= 1 && reportInterval > 0 && conflicts % (uint64_t)reportInterval == 0) {
                std::printf("c | %8d   %7d    %5d | %7d %8d %8d | %5d %8d   %6d %8d | %6.3f %% |\n", (int)starts,
                            (int)nbstopsrestarts, (int)(conflicts / starts),
                            (int)dec_vars - (trail_lim.size() == 0 ? trail.size() : trail_lim[0]), nClauses(),
                            (int)clauses_literals, (int)nbReduceDB, nLearnts(), (int)nbDL2, (int)nbRemovedClauses,
                            progressEstimate() * 100);
            }
            // A conflict at level 0 cannot be undone, so the problem is unsatisfiable.
            if (decisionLevel() == 0) return l_False;

            trailQueue.push(trail.size());
            // Postpone the restart while the trail is much longer than usual.
            if (trailBlocksRestart()) {
                // Clearing the LBD queue means it has to fill again before the next restart test.
                lbdQueue.fastclear();
                nbstopsrestarts++;
                if (!blocked) {
                    // Only the first blocked restart of this search call is recorded.
                    lastblockatrestart = starts;
                    nbstopsrestartssame++;
                    blocked = true;
                }
            }

            learnt_clause.clear();
            selectors.clear();
            analyze(confl, learnt_clause, selectors, backtrack_level, nblevels, szWoutSelectors);

            lbdQueue.push(nblevels);
            sumLBD += nblevels;

            // After the backjump every literal of the learnt clause but the first is false, so it
            // is unit on that literal.
            cancelUntil(backtrack_level);

            if (certifiedUNSAT) writeProofClause(learnt_clause, learnt_clause.size(), false);

            // A unit learnt clause comes with backjump level 0 and is assigned there without a
            // reason.
            if (learnt_clause.size() == 1) {
                uncheckedEnqueue(learnt_clause[0]);
                nbUn++;
            } else {
                CRef cr = ca.alloc(learnt_clause, true);
                ca[cr].setLBD(nblevels);
                ca[cr].setSizeWithoutSelectors(szWoutSelectors);
                if (nblevels <= 2) nbDL2++;
                if (ca[cr].size() == 2) nbBin++;
                learnts.push(cr);
                attachClause(cr);
                claBumpActivity(ca[cr]);
                // The asserting literal is enqueued with the new clause as its reason, and
                // propagate continues from it in the next round.
                uncheckedEnqueue(learnt_clause[0], cr);
            }
            varDecayActivity();
            claDecayActivity();
        } else {
            // Restart when the recent LBDs are worse than the overall average.
            if (lbdRestartDue()) {
                lbdQueue.fastclear();
                progress_estimate = progressEstimate();
                int bt = 0;
                // Incremental restarts keep the levels that hold assumptions, down to the current
                // level if fewer are open.
                if (incremental) bt = (decisionLevel() < assumptions.size()) ? decisionLevel() : assumptions.size();
                cancelUntil(bt);
                return l_Undef;
            }

            // At level 0 the database is cleaned of satisfied clauses; a conflict found there
            // makes the problem unsatisfiable.
            if (decisionLevel() == 0 && !simplify()) return l_False;

            // Clause-database reduction schedule.
            if (conflicts >= (uint64_t)curRestart * (uint64_t)nbclausesbeforereduce) {
                // A threshold of 0 (allowed by the options) would divide by zero.
                curRestart = nbclausesbeforereduce > 0 ? (int64_t)(conflicts / (uint64_t)nbclausesbeforereduce) + 1 : 1;
                // For example, with the threshold at 2000 and 300 added each time: at 2000
                // conflicts curRestart becomes 2 and the threshold 2300, so the next reduction
                // happens at 4600 conflicts.
                reduceDB();
                addSaturating(nbclausesbeforereduce, incReduceDB);
            }

            Lit next = lit_Undef;
            // Each assumption gets a decision level of its own, in order, before any free decision
            // is made.
            while (decisionLevel() < assumptions.size()) {
                Lit p = assumptions[decisionLevel()];
                if (value(p) == l_True) {
                    newDecisionLevel();  // already true: an empty level keeps the numbering
                } else if (value(p) == l_False) {
                    // A false assumption ends the search; the assumptions that forced it are
                    // gathered in conflict.
                    analyzeFinal(~p, conflict);
                    return l_False;
                } else {
                    next = p;
                    break;
                }
            }

            if (next == lit_Undef) {
                decisions++;
                next = pickBranchLit();
                // No unassigned decision variable is left, so the assignment is a model.
                if (next == lit_Undef) return l_True;  // model found
            }

            newDecisionLevel();
            uncheckedEnqueue(next);
        }
    }
}

double Solver::progressEstimate() const {
    // With no variables there is nothing to measure, and 1.0 / nVars() would divide by zero.
    if (nVars() == 0) return 0;
    double progress = 0;
    double F = 1.0 / nVars();
    for (int i = 0; i <= decisionLevel(); i++) {
        int beg = i == 0 ? 0 : trail_lim[i - 1];
        int end = i == decisionLevel() ? trail.size() : trail_lim[i];
        // Level i adds its literal count times F to the power i; for example with 100 variables,
        // 10 literals at level 0 and 5 at level 1 give 10 + 0.01 * 5 = 10.05, which returns
        // 0.1005.
        progress += std::pow(F, i) * (end - beg);
    }
    return progress / nVars();
}

void Solver::printIncrementalStats() {
    std::printf("c---------- Glucose Stats -------------------------\n");
    std::printf("c restarts              : %lld\n", (long long)starts);
    std::printf("c nb ReduceDB           : %lld\n", (long long)nbReduceDB);
    std::printf("c nb removed Clauses    : %lld\n", (long long)nbRemovedClauses);
    std::printf("c nb learnts DL2        : %lld\n", (long long)nbDL2);
    std::printf("c nb learnts size 2     : %lld\n", (long long)nbBin);
    std::printf("c nb learnts size 1     : %lld\n", (long long)nbUn);
    std::printf("c conflicts             : %lld \n", (long long)conflicts);
    std::printf("c decisions             : %lld\n", (long long)decisions);
    std::printf("c propagations          : %lld\n", (long long)propagations);
    std::printf("c SAT Calls             : %d in %g seconds\n", nbSatCalls, totalTime4Sat);
    std::printf("c UNSAT Calls           : %d in %g seconds\n", nbUnsatCalls, totalTime4Unsat);
    std::printf("c--------------------------------------------------\n");
}

lbool Solver::solve_() {
    // A proof is written for the clauses of one call only, so it cannot be combined with
    // incremental solving.
    if (incremental && certifiedUNSAT) {
        std::printf("Can not use incremental and certified unsat in the same time\n");
        std::exit(-1);
    }
    model.clear();
    conflict.clear();
    if (!ok) return l_False;
    double curTime = cpuTime();

    solves++;
#if GLUCOSE_INCREMENTAL_BUILD
    // Assumption variables are flagged before the search starts.
    for (int i = 0; i < assumptions.size(); i++) assumptionFlags[var(assumptions[i])] = 1;
#endif

    lbool status = l_Undef;
    if (!incremental && verbosity >= 1) {
        std::printf("c ========================================[ MAGIC CONSTANTS ]==============================================\n");
        std::printf("c | Constants are supposed to work well together :-)                                                      |\n");
        std::printf("c | however, if you find better choices, please let us known...                                           |\n");
        std::printf("c |-------------------------------------------------------------------------------------------------------|\n");
        std::printf("c |                                |                                |                                     |\n");
        std::printf("c | - Restarts:                    | - Reduce Clause DB:            | - Minimize Asserting:               |\n");
        std::printf("c |   * LBD Queue    : %6d      |   * First     : %6d         |    * size < %3d                     |\n",
                    lbdQueue.maxSize(), nbclausesbeforereduce, lbSizeMinimizingClause);
        std::printf("c |   * Trail  Queue : %6d      |   * Inc       : %6d         |    * lbd  < %3d                     |\n",
                    trailQueue.maxSize(), incReduceDB, (int)lbLBDMinimizingClause);
        std::printf("c |   * K            : %6.2f      |   * Special   : %6d         |                                     |\n",
                    K, specialIncReduceDB);
        std::printf("c |   * R            : %6.2f      |   * Protected :  (lbd)< %2d     |                                     |\n",
                    R, (int)lbLBDFrozenClause);
        std::printf("c |                                |                                |                                     |\n");
        std::printf("c ==================================[ Search Statistics (every %6d conflicts) ]=========================\n",
                    reportInterval);
        std::printf("c |                                                                                                       |\n");
        std::printf("c |          RESTARTS           |          ORIGINAL         |              LEARNT              | Progress |\n");
        std::printf("c |       NB   Blocked  Avg Cfc |    Vars  Clauses Literals |   Red   Learnts    LBD2  Removed |          |\n");
        std::printf("c =========================================================================================================\n");
    }

    // Budgets and interrupts are only checked between search calls, so each can run past them
    // until its next restart.
    for (;;) {
        status = search(0);
        if (asynch_interrupt) break;
        if (conflict_budget >= 0 && (int64_t)conflicts >= conflict_budget) break;
        if (propagation_budget >= 0 && (int64_t)propagations >= propagation_budget) break;
        if (status != l_Undef) break;
    }

    if (!incremental && verbosity >= 1)
        std::printf("c =========================================================================================================\n");

    if (certifiedUNSAT && certifiedOutput != nullptr) {
        // A final "0" line adds the empty clause, which closes the refutation.
        if (status == l_False) std::fprintf(certifiedOutput, "0\n");
        std::fclose(certifiedOutput);
        // The proof covers this call only; later calls must not write to the closed file.
        certifiedOutput = nullptr;
        certifiedUNSAT = false;
    }

    if (status == l_True) {
        model.growTo(nVars());
        for (int i = 0; i < nVars(); i++) model[i] = value(i);
    } else if (status == l_False && conflict.size() == 0)
        ok = false;

    // The model is copied out first, since this undoes every assignment above level 0.
    cancelUntil(0);

    double finalTime = cpuTime();
    if (status == l_True) {
        nbSatCalls++;
        totalTime4Sat += (finalTime - curTime);
    }
    if (status == l_False) {
        nbUnsatCalls++;
        totalTime4Unsat += (finalTime - curTime);
    }
    return status;
}

//=================================================================================================
// DIMACS output.

// Summary line "Wrote <clauses> clauses with <vars> variables.", no prefix.
#define TV_ENGINE_ARENA ca
// The arena and summary macros configure the DIMACS writer included next.
#define TV_ENGINE_DIMACS_SUMMARY_CLAUSES_FIRST 1
#include "engines/minisat-family/solver_dimacs_write.inc"
#undef TV_ENGINE_ARENA
#undef TV_ENGINE_DIMACS_SUMMARY_CLAUSES_FIRST
#undef TV_ENGINE_LINE_PREFIX

//=================================================================================================
// Garbage collection.

void Solver::relocAll(ClauseAllocator& to) {
    // Watchers of lazily removed clauses are dropped first so that no freed clause reference is
    // relocated.
    watches.cleanAll();
    watchesBin.cleanAll();
    for (int v = 0; v < nVars(); v++)
        for (int s = 0; s < 2; s++) {
            Lit p = mkLit(v, s);
            vec<Watcher>& ws = watches[p];
            for (int j = 0; j < ws.size(); j++) ca.reloc(ws[j].cref, to);
            vec<Watcher>& ws2 = watchesBin[p];
            for (int j = 0; j < ws2.size(); j++) ca.reloc(ws2[j].cref, to);
        }

    for (int i = 0; i < trail.size(); i++) {
        Var v = var(trail[i]);
        // A reason is relocated only if its clause is still live, meaning already moved or the
        // reason of this assignment; other reasons may point to freed clauses.
        if (reason(v) != CRef_Undef && (ca[reason(v)].reloced() || locked(ca[reason(v)])))
            ca.reloc(vardata[v].reason, to);
    }

    for (int i = 0; i < learnts.size(); i++) ca.reloc(learnts[i], to);
    for (int i = 0; i < clauses.size(); i++) ca.reloc(clauses[i], to);
}

void Solver::garbageCollect() {
    // The new arena is sized to the words in use, with a guard against the waste count exceeding
    // the size.
    ClauseAllocator to(ca.size() > ca.wasted() ? ca.size() - ca.wasted() : 0);
    relocAll(to);
    if (verbosity >= 2)
        std::printf("|  Garbage collection:   %12d bytes => %12d bytes             |\n",
                    (int)(ca.size() * 4u), (int)(to.size() * 4u));
    // The compacted arena replaces the old one; every reference was updated by relocAll above.
    to.moveTo(ca);
}

}  // namespace GLUCOSE_NS
