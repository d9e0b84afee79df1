// Rewriting every clause over representatives: all clauses are taken off the
// watch lists (binary and ternary ones into four flat stacks), cleaned in
// place through the representative array and then watched again.
#include "engines/lingeling/lglib_private.hh"

namespace LingelingALA {

namespace {

bool lglisheaderword(int word) { return word >= HEADER && word != REMOVED; }

bool lglfreelit(LGL* lgl, int lit) { return lglavar(lgl, lit)->type == FREEVAR; }

}  // namespace

void lgldcpdis(LGL* lgl) {
  Dcp* d = (Dcp*)lglnew(lgl, sizeof(Dcp));
  *d = Dcp{};
  lgl->dcp = d;
  // Every literal's watch list lives in one arena; lists are emptied as they are read, and the
  // watches of true literals are dropped.
  int* arena = lgl->wchs->stk.start;
  for (int idx = 2; idx < lgl->nvars; idx++)
    for (int sign = -1; sign <= 1; sign += 2) {
      int lit = sign * idx;
      HTS* hts = lglhts(lgl, lit);
      const int* w = arena + hts->offset;
      int count = hts->count;
      hts->offset = hts->count = 0;
      if (lglval(lgl, lit) > 0) continue;
      for (int i = 0; i < count; i += lglwchsize(w[i])) {
        int tag = w[i] & MASKCS, red = w[i] & REDCS;
        if (tag == BINCS) {
          int other = w[i] >> 4;
          // Each binary clause is kept once, from its literal of smaller variable index, unless it
          // is satisfied; a redundant one also needs the other literal's variable to be free.
          if (lglabs(other) < idx || lglval(lgl, other) > 0) continue;
          if (red && !lglfreelit(lgl, other)) continue;
          Stk* s = red ? &d->redbin : &d->irrbin;
          lglpushstk(lgl, s, other);
          lglpushstk(lgl, s, lit);
          lglpushstk(lgl, s, 0);
        } else if (tag == TRNCS) {
          int o1 = w[i] >> 4, o2 = w[i + 1];
          // Ternary clauses follow the same rules over both other literals.
          if (lglabs(o1) < idx || lglabs(o2) < idx) continue;
          if (lglval(lgl, o1) > 0 || lglval(lgl, o2) > 0) continue;
          if (red && (!lglfreelit(lgl, o1) || !lglfreelit(lgl, o2))) continue;
          Stk* s = red ? &d->redtrn : &d->irrtrn;
          lglpushstk(lgl, s, o1);
          lglpushstk(lgl, s, o2);
          lglpushstk(lgl, s, lit);
          lglpushstk(lgl, s, 0);
        }
      }
    }
  // The arena is reset to two INT_MAX words and every wchs->start entry to INT_MAX, so lgldcpcon
  // rebuilds all watches from scratch.
  Wchs* wchs = lgl->wchs;
  wchs->stk.top = wchs->stk.start + 2;
  wchs->stk.start[0] = wchs->stk.start[1] = INT_MAX;
  for (int& start : wchs->start) start = INT_MAX;
  wchs->free = 0;
}

void lgldcpclnstk(LGL* lgl, int red, Stk* stk) {
  Dcp* d = lgl->dcp;
  Stk* bin = red ? &d->redbin : &d->irrbin;
  Stk* trn = red ? &d->redtrn : &d->irrtrn;
  int* start = stk->start;
  // p reads and q writes in place; q never passes p, because cleaning never makes a clause longer.
  int n = lglcntstk(stk), q = 0, p = 0;
  int lits[3];
  while (p < n) {
    if (start[p] == REMOVED) {
      p++;
      continue;
    }
    int header = 0;
    if (lglisheaderword(start[p])) header = start[p++];
    if (p >= n) break;
    // Clean the clause at p in place; its kept literals go to q (after the
    // header when it has one).
    int hq = q;
    if (header) q++;
    int c = q, size = 0;
    bool sat = false;
    for (; start[p]; p++) {
      if (sat) continue;
      int lit = start[p];
      // Each literal is replaced by its representative. Constants and level-0 values decide it,
      // and marks catch duplicates (dropped) and complementary pairs (clause satisfied).
      int r = lgl->repr ? lglptrjmp(lgl->repr, lit) : lit;
      int val = lglabs(r) == 1 ? r : lglfixedval(lgl, r);
      if (val > 0) {
        sat = true;
        continue;
      }
      if (val < 0) continue;
      int& mark = lglavar(lgl, r)->mark;
      if (mark == lglsgn(r)) continue;
      if (mark == -lglsgn(r)) {
        sat = true;
        continue;
      }
      mark = lglsgn(r);
      start[c + size++] = r;
    }
    p++;  // the 0
    // Marks are cleared before the next clause is read.
    for (int i = 0; i < size; i++) lglavar(lgl, start[c + i])->mark = 0;
    if (sat) {
      q = hq;
      continue;
    }
    // A clause stays when its size still fits its stack: large ones anywhere, binary ones in the
    // binary stack, ternary ones in the ternary stack. Otherwise it leaves; a large clause cleaned
    // to three literals, for instance, moves to the ternary stack.
    if (size >= 4 || (size == 2 && stk == bin) || (size == 3 && stk == trn)) {
      if (header) start[hq] = header;
      start[c + size] = 0;
      q = c + size + 1;
      continue;
    }
    for (int i = 0; i < size; i++) lits[i] = start[c + i];
    q = hq;
    // An empty clause makes the instance inconsistent; a unit is assigned at once.
    if (!size) {
      lgl->mt = 1;
    } else if (size == 1) {
      lglunit(lgl, lits[0]);
    } else {
      Stk* to = size == 2 ? bin : trn;
      for (int i = 0; i < size; i++) lglpushstk(lgl, to, lits[i]);
      lglpushstk(lgl, to, 0);
      start = stk->start;  // 'to' is another stack; this one did not move
    }
  }
  stk->top = stk->start + q;
}

void lgldcpcln(LGL* lgl) {
  Dcp* d = lgl->dcp;
  int before;
  // Units assigned during a pass can shorten clauses already passed, so passes repeat until the
  // count of fixed variables stays the same.
  do {
    before = lgl->stats->fixed.current;
    lgldcpclnstk(lgl, 0, &lgl->irr);
    lgldcpclnstk(lgl, 0, &d->irrbin);
    lgldcpclnstk(lgl, 0, &d->irrtrn);
    lgldcpclnstk(lgl, 1, &d->redbin);
    lgldcpclnstk(lgl, 1, &d->redtrn);
    for (int glue = 0; glue < MAXGLUE; glue++) lgldcpclnstk(lgl, 1, &lgl->red[glue]);
  } while (before != lgl->stats->fixed.current);
}

namespace {

// Watches the clauses of a stack again: binary and ternary clauses leave the
// stack, large ones stay compacted with their headers. 'glue' < 0: the
// irredundant form.
void lgldcpconnaux(LGL* lgl, int glue, Stk* stk) {
  const int red = glue >= 0 ? REDCS : 0;
  int* start = stk->start;
  int n = lglcntstk(stk), q = 0, p = 0;
  while (p < n) {
    if (start[p] == REMOVED) {
      p++;
      continue;
    }
    int header = 0;
    if (lglisheaderword(start[p])) header = start[p++];
    if (p >= n) break;
    int c = p, size = 0;
    while (start[p]) p++, size++;
    p++;
    int* lits = start + c;
    // Binary clauses are watched from both literals and ternary ones from all three. Only large
    // clauses remain in the stack, compacted to the front.
    if (size == 2) {
      lglwchbin(lgl, lits[0], lits[1], red);
      lglwchbin(lgl, lits[1], lits[0], red);
    } else if (size == 3) {
      lglwchtrn(lgl, lits[0], lits[1], lits[2], red);
      lglwchtrn(lgl, lits[1], lits[0], lits[2], red);
      lglwchtrn(lgl, lits[2], lits[0], lits[1], red);
    } else if (size >= 4) {
      if (header) start[q++] = header;
      int lidx = q;
      for (int i = 0; i < size; i++) start[q++] = start[c + i];
      start[q++] = 0;
      // The watch index of a redundant large clause carries the glue in its low four bits:
      // position 10 with glue 3 gives 163.
      int wlidx = red ? (int)((unsigned)lidx << 4) | glue : lidx;
      lglwchlrg(lgl, start[lidx], start[lidx + 1], red, wlidx);
      lglwchlrg(lgl, start[lidx + 1], start[lidx], red, wlidx);
    }
  }
  stk->top = stk->start + q;
}

}  // namespace

void lgldcpcon(LGL* lgl) {
  Dcp* d = lgl->dcp;
  // Small clauses are watched and their stacks freed before the large clauses of irr and of the
  // glue stacks are compacted and watched.
  lgldcpconnaux(lgl, -1, &d->irrbin);
  lgldcpconnaux(lgl, 0, &d->redbin);
  lgldcpconnaux(lgl, -1, &d->irrtrn);
  lgldcpconnaux(lgl, 0, &d->redtrn);
  lglrelstk(lgl, &d->redbin);
  lglrelstk(lgl, &d->redtrn);
  lglrelstk(lgl, &d->irrbin);
  lglrelstk(lgl, &d->irrtrn);
  lgldel(lgl, d, sizeof(Dcp));
  lgl->dcp = nullptr;
  lgldcpconnaux(lgl, -1, &lgl->irr);
  for (int glue = 0; glue < MAXGLUE; glue++) lgldcpconnaux(lgl, glue, &lgl->red[glue]);
  lgl->notfullyconnected = 0;
}

}  // namespace LingelingALA
