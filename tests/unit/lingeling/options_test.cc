// The option table: iteration, lookup, clamping, plain mode, environment
// overrides, option files and the printed forms.
#include "lgl_util.hh"

namespace {

using namespace lgl_util;

// lglfirstopt returns a start handle, and each lglnextopt call yields the next option or null at
// the end, so the loop sees all 140 options, each with a default inside its bounds.
TEST(LglOptions, IterationDeliversTheTableInOrder) {
  Instance in;
  std::vector<std::string> names;
  const char* name = nullptr;
  int val, min, max;
  void* it = lglfirstopt(in.lgl);
  while ((it = lglnextopt(in.lgl, it, &name, &val, &min, &max))) {
    names.push_back(name);
    int gmin = 0, gmax = 0;
    // lglgetoptminmax returns the current value and fills in both bounds, which must agree with
    // what iteration reported.
    EXPECT_EQ(lglgetoptminmax(in.lgl, name, &gmin, &gmax), val) << name;
    EXPECT_EQ(gmin, min);
    EXPECT_EQ(gmax, max);
    EXPECT_TRUE(min <= val && val <= max) << name;
  }
  ASSERT_EQ(names.size(), 140u);
  EXPECT_EQ(names.front(), "abstime");
  EXPECT_EQ(names.back(), "witness");
  // Null outputs are allowed.
  EXPECT_NE(lglnextopt(in.lgl, lglfirstopt(in.lgl), nullptr, nullptr, nullptr, nullptr), nullptr);
  // Corrected spellings of a few names.
  for (const char* n : {"randec", "randecint", "cgrmaxority", "cgrextand", "cgrextxor", "gaussmaxor"})
    EXPECT_TRUE(lglhasopt(in.lgl, n)) << n;
  // Name lookup is case sensitive.
  EXPECT_FALSE(lglhasopt(in.lgl, "ranDec"));
}

// The single letters v, c and l are aliases of verbose, check and log, and values set out of range
// are clamped: verbose 99 becomes 3, verbose -7 becomes 0, log 99 becomes 5, and seed INT_MIN
// becomes 0.
TEST(LglOptions, LookupAndClamping) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsetopt(lgl, "v", 2);
  EXPECT_EQ(lglgetopt(lgl, "verbose"), 2);
  lglsetopt(lgl, "verbose", 99);
  EXPECT_EQ(lglgetopt(lgl, "v"), 3);
  lglsetopt(lgl, "verbose", -7);
  EXPECT_EQ(lglgetopt(lgl, "verbose"), 0);
  lglsetopt(lgl, "c", 3);
  EXPECT_EQ(lglgetopt(lgl, "check"), 3);
  lglsetopt(lgl, "l", 99);
  EXPECT_EQ(lglgetopt(lgl, "log"), 5);
  lglsetopt(lgl, "seed", INT_MIN);
  EXPECT_EQ(lglgetopt(lgl, "seed"), 0);
  lglsetopt(lgl, "redlmaxabs", INT_MAX);
  EXPECT_EQ(lglgetopt(lgl, "redlmaxabs"), 1073741823);

  const struct {
    const char* name;
    int has;
  } names[] = {{"v", 1}, {"c", 1}, {"l", 1}, {"x", 0}, {"verbos", 0}, {"Verbose", 0}, {"", 0}};
  for (const auto& c : names) EXPECT_EQ(lglhasopt(lgl, c.name), c.has) << c.name;

  // An unknown name returns 0 and leaves both outputs untouched; a null max pointer is accepted,
  // and bias reports its default 2 and a minimum of -1.
  int min = 11, max = 12;
  EXPECT_EQ(lglgetoptminmax(lgl, "nosuchoption", &min, &max), 0);
  EXPECT_EQ(min, 11);
  EXPECT_EQ(max, 12);
  EXPECT_EQ(lglgetopt(lgl, "nosuchoption"), 0);
  EXPECT_EQ(lglgetoptminmax(lgl, "bias", &min, nullptr), 2);
  EXPECT_EQ(min, -1);
}

// Only the first known option moves the state from UNUSED to OPTSET; unknown names leave the state
// alone, and a USED instance stays USED.
TEST(LglOptions, SettingChangesStateOnceAndUnknownNamesDoNothing) {
  Instance in;
  lglsetopt(in.lgl, "nosuchoption", 1);
  EXPECT_EQ(in.lgl->state, UNUSED);
  lglsetopt(in.lgl, "seed", 3);
  EXPECT_EQ(in.lgl->state, OPTSET);
  in.lgl->state = USED;
  lglsetopt(in.lgl, "seed", 4);
  EXPECT_EQ(in.lgl->state, USED);
  EXPECT_EQ(in.out.take(), "");
}

// Turning flipping on again while it is already on keeps the countdown; only a switch from off to
// on resets both the countdown and the count to 0.
TEST(LglOptions, SwitchingFlippingOnResetsItsSchedule) {
  Instance in;
  in.lgl->flips.countdown = 5;
  in.lgl->flips.count = 7;
  lglsetopt(in.lgl, "flipping", 1);  // was already on
  EXPECT_EQ(in.lgl->flips.countdown, 5);
  lglsetopt(in.lgl, "flipping", 0);
  EXPECT_EQ(in.lgl->flips.count, 7);
  lglsetopt(in.lgl, "flipping", 1);
  EXPECT_EQ(in.lgl->flips.countdown, 0);
  EXPECT_EQ(in.lgl->flips.count, 0);
}

// The switches that plain turns off and that turning plain off sets back to 1.
const char* const kPlainOpts[] = {"block", "card",  "cce",   "cgrclsr", "cliff",
                                  "decompose", "elim", "gauss", "lift", "probe",
                                  "ternres", "transred", "unhide"};

// The message appears only when plain actually changes and the verbosity is at least 1; a repeated
// setting prints nothing.
TEST(LglOptions, PlainSwitchesPreprocessing) {
  Instance in;
  LGL* lgl = in.lgl;
  lglsetopt(lgl, "verbose", 1);
  in.out.take();
  lglsetopt(lgl, "plain", 1);
  EXPECT_EQ(in.out.take(), "c [plain] plain solving switched on\n");
  for (const char* n : kPlainOpts) EXPECT_EQ(lglgetopt(lgl, n), 0) << n;
  EXPECT_EQ(lglgetopt(lgl, "gauss"), 0);
  lglsetopt(lgl, "plain", 1);
  EXPECT_EQ(in.out.take(), "");
  lglsetopt(lgl, "plain", 0);
  EXPECT_EQ(in.out.take(), "c [plain] plain solving switched off\n");
  for (const char* n : kPlainOpts) EXPECT_EQ(lglgetopt(lgl, n), 1) << n;  // card included
  EXPECT_EQ(lglgetopt(lgl, "cce"), 1);
  // Without verbosity no message.
  lglsetopt(lgl, "verbose", 0);
  lglsetopt(lgl, "plain", 1);
  EXPECT_EQ(in.out.take(), "");
  EXPECT_EQ(lglgetopt(lgl, "elim"), 0);
  // Other options stay untouched.
  EXPECT_EQ(lglgetopt(lgl, "simplify"), 1);
}

// Each option can be set by an environment variable named LGL plus its upper-case name, read by
// lglinit; a leading plus sign is accepted, and LGLPLAIN applies the same switches as the option.
TEST(LglOptions, EnvironmentOverrides) {
  {
    ScopedEnv plain("LGLPLAIN", "1");
    ScopedEnv randec("LGLRANDEC", "0");
    ScopedEnv maxor("LGLCGRMAXORITY", "+7");
    LGL* lgl = lglinit();
    for (const char* n : kPlainOpts) EXPECT_EQ(lglgetopt(lgl, n), 0) << n;
    EXPECT_EQ(lglgetopt(lgl, "plain"), 1);
    EXPECT_EQ(lglgetopt(lgl, "randec"), 0);
    EXPECT_EQ(lglgetopt(lgl, "cgrmaxority"), 7);
    EXPECT_EQ(lgl->state, UNUSED);  // the environment does not change the state
    lglrelease(lgl);
  }
  {
    ScopedEnv bias("LGLBIAS", "-1");
    LGL* lgl = lglinit();
    EXPECT_EQ(lgl->bias, -1);
    lglrelease(lgl);
  }
  // Out of range values are clamped with a warning naming the value used;
  // anything but a complete integer within int keeps the default.
  const struct {
    const char* var;
    const char* value;
    const char* opt;
    int expected;
    const char* warning;
  } cases[] = {
      {"LGLSEED", "-5", "seed", 0,
       "*** warning in 'lglib': value '-5' of environment variable 'LGLSEED' out of range, "
       "using 0\n"},
      {"LGLVERBOSE", "99", "verbose", 3,
       "*** warning in 'lglib': value '99' of environment variable 'LGLVERBOSE' out of range, "
       "using 3\n"},
      {"LGLSEED", "12", "seed", 12, ""},
      {"LGLSEED", "0", "seed", 0, ""},
      {"LGLSEED", "12abc", "seed", 0,
       "*** warning in 'lglib': invalid value '12abc' of environment variable 'LGLSEED' "
       "ignored\n"},
      {"LGLSEED", "", "seed", 0,
       "*** warning in 'lglib': invalid value '' of environment variable 'LGLSEED' ignored\n"},
      {"LGLSEED", " 3", "seed", 0,
       "*** warning in 'lglib': invalid value ' 3' of environment variable 'LGLSEED' ignored\n"},
      {"LGLSEED", "4294967297", "seed", 0,
       "*** warning in 'lglib': invalid value '4294967297' of environment variable 'LGLSEED' "
       "ignored\n"},
      {"LGLCLIM", "-2147483649", "clim", -1,
       "*** warning in 'lglib': invalid value '-2147483649' of environment variable 'LGLCLIM' "
       "ignored\n"},
      {"LGLCLIM", "2147483647", "clim", INT_MAX, ""},
  };
  // Warnings go to stdout because that is a new instance's output, so they are captured there
  // while lglinit reads the variable.
  for (const auto& c : cases) {
    ScopedEnv env(c.var, c.value);
    testing::internal::CaptureStdout();
    LGL* lgl = lglinit();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.warning) << c.var << "=" << c.value;
    EXPECT_EQ(lglgetopt(lgl, c.opt), c.expected) << c.var << "=" << c.value;
    lglrelease(lgl);
  }
}

// Writes the text to a file and reads it as an option file.
int read_opts(LGL* lgl, const std::string& text) {
  // The file is rewound so that lglreadopts reads from the start; the result is returned
  // unchanged.
  FILE* f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  rewind(f);
  int res = lglreadopts(lgl, f);
  fclose(f);
  return res;
}

// The count is what lglreadopts returns; the cases show that it counts name and value pairs with a
// valid integer value, unknown names and clamped values included, while a name with no value, a
// malformed value or a 40-character name adds nothing.
TEST(LglOptions, OptionFileTokens) {
  const std::string name39(39, 'n'), name40(40, 'n');
  // A 39-character token of a one and 38 zeros overflows int, so nothing is set; in the case with
  // 37 zeros followed by "429", the 39 characters read give 42 and the dropped 9 lets "verbose 1"
  // follow.
  const std::string value40 = "1" + std::string(38, '0') + "7";  // the 40th character is dropped
  const struct {
    std::string text;
    int count, verbose, seed;
  } cases[] = {
      {"verbose 1\nseed 42\n", 2, 1, 42},
      {"  verbose\t1 \r\n\n seed\n42", 2, 1, 42},
      {"verbose", 0, 0, 0},
      {"verbose   ", 0, 0, 0},
      {"verbose 2 seed", 1, 2, 0},
      {"v 3 nosuch 5 seed 9", 3, 3, 9},
      {"verbose 99", 1, 3, 0},
      {name39 + " 1 seed 5", 2, 0, 5},
      {name40 + " 1 seed 5", 0, 0, 0},
      {"seed 12345678901234567890123456789012345678X9 verbose 1", 1, 1, 0},
      {"seed " + value40 + " 2", 0, 0, 0},
      {"seed " + std::string(37, '0') + "429verbose 1", 2, 1, 42},
      {"# comment\nseed 3", 1, 0, 3},
      {"seed 42x verbose 1", 1, 1, 0},
      {"seed -1 verbose 1", 2, 1, 0},
  };
  for (const auto& c : cases) {
    Instance in;
    EXPECT_EQ(read_opts(in.lgl, c.text), c.count) << c.text;
    EXPECT_EQ(lglgetopt(in.lgl, "verbose"), c.verbose) << c.text;
    EXPECT_EQ(lglgetopt(in.lgl, "seed"), c.seed) << c.text;
  }
}

// At verbosity 1 each accepted pair is echoed as "--name=value", and an invalid value draws a
// warning and keeps the option's previous value, so elim stays 1 and the count is 1.
TEST(LglOptions, OptionFileMessages) {
  Instance in;
  lglsetopt(in.lgl, "verbose", 1);
  in.out.take();
  EXPECT_EQ(read_opts(in.lgl, "seed 42 elim x1"), 1);
  EXPECT_EQ(in.out.take(),
            "c read option --seed=42\n"
            "*** warning in 'lglib': invalid value 'x1' of option 'elim' in option file ignored\n");
  EXPECT_EQ(lglgetopt(in.lgl, "elim"), 1);
}

// With the skip flag, verbose, check, log and witness are left out, leaving 136 of the 140
// options; the changed seed shows up with the given prefix.
TEST(LglOptions, PrintedForms) {
  Instance in;
  lglsetopt(in.lgl, "seed", 7);
  lglopts(in.lgl, "", 0);
  EXPECT_EQ(in.out.take(), golden("opts.txt"));
  lglopts(in.lgl, "c ", 1);
  std::string skipped = in.out.take();
  EXPECT_EQ(lines_of(skipped).size(), 136u);
  EXPECT_EQ(skipped.find("--verbose="), std::string::npos);
  EXPECT_EQ(skipped.find("--check="), std::string::npos);
  EXPECT_EQ(skipped.find("--log="), std::string::npos);
  EXPECT_EQ(skipped.find("--witness="), std::string::npos);
  EXPECT_NE(skipped.find("c --seed=7\n"), std::string::npos);
  lglrgopts(in.lgl);
  EXPECT_EQ(in.out.take(), golden("rgopts.txt"));
  lglusage(in.lgl);
  EXPECT_EQ(in.out.take(), golden("usage.txt"));
}

}  // namespace
