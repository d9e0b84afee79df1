// Translator bridge: relation codes, program literals of translator
// literals (fresh ids in the order first met, 64-bit ids kept), clauses read
// out sorted and without adjacent repeats, the empty clause of an
// unsatisfiable store, and the BasicClauseSet family.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pbtranslator/pbcons.hh"

namespace {

using V = std::vector<long long>;

TEST(PbtBridge, InequalityCodes) {
  const std::pair<int, int> cases[] = {{0, -2}, {1, -1}, {2, 0}, {3, 1}, {4, 2}, {7, 2}, {-1, 2}};
  for (auto [in, want] : cases) {
    pb_inequality ineq = static_cast<pb_inequality>(in);
    EXPECT_EQ(PbCons::get_inequality_id(ineq), want) << in;
  }
}

TEST(PbtBridge, RemoveDuplicatesAndVacuousClauses) {
  struct Case {
    V in, out;
    std::string printed;
  };
  const Case cases[] = {
      {{}, {}, ""},
      {{5}, {5}, ""},
      {{3, 3, 5, 7, 7, 7}, {3, 5, 7}, ""},
      {{4, -4, 6}, {4, -4, 6}, "c Vacuously SAT cl: \n"},
      {{-4, 4, 4, 6}, {-4, 4, 6}, "c Vacuously SAT cl: \n"},
  };
  for (const Case& k : cases) {
    V lits = k.in;
    testing::internal::CaptureStdout();
    PbCons::remove_duplicates(lits);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), k.printed);
    EXPECT_EQ(lits, k.out);
  }
}

// Reads the bridge's clauses out after one constraint.
ClauseSet translate(V lits, V coefs, long long rhs, pb_inequality ineq, IDManager& ids) {
  PbCons bridge;
  bridge.add_pb_constraint(lits, coefs, rhs, ineq);
  bridge.pb_solver.transform(2);
  ClauseSet out;
  bridge.add_clauses(ids, out);
  return out;
}

TEST(PbtBridge, ClausesOverProgramLiterals) {
  {
    IDManager ids(20);
    ClauseSet out = translate({10, 11}, {1, 1}, 1, PB_LE, ids);
    EXPECT_EQ(out.clauses, (std::vector<V>{{-10, -11}}));
    EXPECT_EQ(ids.last(), 20);
  }
  {
    // Ids beyond 31 bits keep their value.
    const long long a = (1LL << 31) + 5, b = 1LL << 40;
    IDManager ids(b + 10);
    ClauseSet out = translate({b, a}, {1, 1}, 1, PB_LE, ids);
    EXPECT_EQ(out.clauses, (std::vector<V>{{-a, -b}}));
    // A constraint with auxiliary variables: fresh ids continue from ids.
    out = translate({b, a, 7}, {2, 3, 4}, 5, PB_LE, ids);
    long long next = b + 11;
    for (const V& cl : out)
      for (size_t i = 0; i < cl.size(); i++) {
        long long v = cl[i] < 0 ? -cl[i] : cl[i];
        if (i > 0) {
          EXPECT_LE(std::llabs(cl[i - 1]), v);
        }
        EXPECT_TRUE(v == a || v == b || v == 7 || (v > b + 10 && v <= ids.last()));
        if (v > b + 10 && v >= next) {
          EXPECT_EQ(v, next) << "fresh ids in the order first met";
          next = v + 1;
        }
      }
    EXPECT_GT(ids.last(), b + 10);
  }
  {
    // Unsatisfiable: one empty clause, whatever the core held.
    IDManager ids(5);
    ClauseSet out = translate({1, 2}, {2, 3}, 6, PB_GE, ids);
    EXPECT_EQ(out.clauses, (std::vector<V>{V{}}));
    out = translate({1, 2}, {1, 1}, 3, PB_EQ, ids);
    EXPECT_EQ(out.clauses, (std::vector<V>{V{}}));
  }
  {
    // Units first: forced literals, then the clause.
    IDManager ids(5);
    ClauseSet out = translate({1, 2, 3}, {5, 1, 1}, 1, PB_LE, ids);
    EXPECT_EQ(out.clauses, (std::vector<V>{{-1}, {-2, -3}}));
  }
}

TEST(PbtBridge, BasicClauseSetFamily) {
  BasicClauseSet set;
  set.registry = ClauseRegistry::clreg_instance;
  set.top_weight = 10;
  V l1{-901, 900, 900};
  BasicClause* c1 = PbCons::add_clause(set, l1, 3);
  EXPECT_EQ(c1->cl_lits(), (V{900, -901}));
  EXPECT_EQ(c1->get_weight(), 3);
  // An equal clause is the registered one, neither reweighed nor recounted.
  V l2{900, -901};
  EXPECT_EQ(PbCons::add_clause(set, l2, 15), c1);
  EXPECT_EQ(c1->get_weight(), 3);
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(set.num_total, 1u);
  V l3{902};
  BasicClause* c3 = PbCons::add_clause(set, l3, 15);
  EXPECT_EQ(c3->get_weight(), 10);
  EXPECT_EQ(set.num_other, 2u);  // counted by the given weight 15
  V l4{903};
  PbCons::add_clause(set, l4, 0);

  IDManager ids(904);
  testing::internal::CaptureStdout();
  PbCons::show_formula(ids, set);
  std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "p wcnf 904 3 10\n");
  EXPECT_NE(text.find("\n3 900 -901 0\n"), std::string::npos);
  EXPECT_NE(text.find("\n10 902 0\n"), std::string::npos);
  EXPECT_EQ(text.find("903"), std::string::npos);

  // The bridge's clauses into a set: each with the set's top weight.
  PbCons bridge;
  V lits{910, 911}, coefs{1, 1};
  bridge.add_pb_constraint(lits, coefs, 1, PB_LE);
  bridge.pb_solver.transform(2);
  BasicClauseSet out;
  out.top_weight = 7;
  IDManager more(920);
  bridge.add_clauses(more, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ((*out.begin())->cl_lits(), (V{-910, -911}));
  EXPECT_EQ((*out.begin())->get_weight(), 7);
}

}  // namespace
