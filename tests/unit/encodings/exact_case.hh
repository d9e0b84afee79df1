#pragma once
// Table-driven checks of the exact variables and clauses an encoder writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"

namespace enctest {

using Lits = std::vector<long long>;
using Clauses = std::vector<Lits>;

struct ExactCase {
  std::string name;
  std::function<void(IDManager&, ClauseSet&, Lits& outs)> run;  // fresh variables from 10 on
  Lits outs;          // the output vector the run fills (if any)
  Clauses head;       // all clauses when `whole`, else the first ones
  Clauses tail;       // the last clauses
  long long last_var;  // the last variable drawn; < 0: not checked
  bool whole = true;
};

inline void run_exact_cases(const std::vector<ExactCase>& cases) {
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    IDManager ids(9);
    ClauseSet cls;
    Lits outs;
    tc.run(ids, cls, outs);
    EXPECT_EQ(outs, tc.outs);
    if (tc.whole) {
      EXPECT_EQ(cls.clauses, tc.head);
    } else {
      ASSERT_GE(cls.size(), tc.head.size() + tc.tail.size());
      EXPECT_EQ(Clauses(cls.clauses.begin(), cls.clauses.begin() + static_cast<long>(tc.head.size())), tc.head);
      EXPECT_EQ(Clauses(cls.clauses.end() - static_cast<long>(tc.tail.size()), cls.clauses.end()), tc.tail);
    }
    if (tc.last_var >= 0) {
      EXPECT_EQ(ids.last(), tc.last_var);
    }
  }
}

}  // namespace enctest
