// No include guard (see engine.hh). Engine option library: named options with
// defaults, ranges and help lines, and a parser for "-name=value" arguments.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace GLUCOSE_NS {

class Option;
void parseOptions(int& argc, char** argv, bool strict = false);
[[noreturn]] void printUsageAndExit(int argc, char** argv, bool verbose = false);
void setUsageHelp(const char* str);
void setHelpPrefixStr(const char* str);
// The namespace's options in construction order (sorted once help was printed).
vec<Option*>& optionList();

// Matches "-<name>" at the start of str; on success str points past it.
inline bool matchOptionName(const char*& str, const char* name) {
    if (str[0] != '-') return false;
    size_t n = std::strlen(name);
    if (std::strncmp(str + 1, name, n) != 0) return false;
    str += 1 + n;
    return true;
}

class Option {
protected:
    const char* name;
    const char* description;
    const char* category;
    const char* type_name;

    static vec<Option*>& getOptionList() {
        static vec<Option*> options;
        return options;
    }
    static const char*& getUsageString() {
        static const char* usage_str = nullptr;
        return usage_str;
    }
    static const char*& getHelpPrefixString() {
        static const char* help_prefix_str = "";
        return help_prefix_str;
    }

    struct OptionLt {
        bool operator()(const Option* x, const Option* y) {
            int test1 = std::strcmp(x->category, y->category);
            return test1 < 0 || (test1 == 0 && std::strcmp(x->type_name, y->type_name) < 0);
        }
    };

    Option(const char* name_, const char* desc_, const char* cate_, const char* type_)
        : name(name_), description(desc_), category(cate_), type_name(type_) {
        getOptionList().push(this);
    }

    // The text after "-<name>=" in str, or nullptr when str sets no value of
    // this option.
    const char* valueText(const char* str) const {
        if (!matchOptionName(str, name) || *str != '=') return nullptr;
        return str + 1;
    }

    // Reports a value outside the option's range and ends the run.
    [[noreturn]] void rangeError(const char* value, bool too_large) const {
        std::fprintf(stderr, "ERROR! value <%s> is too %s for option \"%s\".\n", value,
                     too_large ? "large" : "small", name);
        std::exit(1);
    }

    // The description block below a help line, printed when verbose.
    void printDescription(bool verbose) const {
        if (verbose) {
            std::fprintf(stderr, "\n        %s\n", description);
            std::fprintf(stderr, "\n");
        }
    }

public:
    virtual ~Option() {}
    virtual bool parse(const char* str) = 0;
    virtual void help(bool verbose = false) = 0;

    const char* optionName() const { return name; }

    friend void parseOptions(int& argc, char** argv, bool strict);
    friend void printUsageAndExit(int argc, char** argv, bool verbose);
    friend void setUsageHelp(const char* str);
    friend void setHelpPrefixStr(const char* str);
    friend vec<Option*>& optionList();
};

struct DoubleRange {
    double begin;
    double end;
    bool begin_inclusive;
    bool end_inclusive;
    DoubleRange(double b, bool binc, double e, bool einc)
        : begin(b), end(e), begin_inclusive(binc), end_inclusive(einc) {}
};

struct IntRange {
    int begin;
    int end;
    IntRange(int b, int e) : begin(b), end(e) {}
};

class DoubleOption : public Option {
protected:
    DoubleRange range;
    double value;

public:
    DoubleOption(const char* c, const char* n, const char* d, double def = double(),
                 DoubleRange r = DoubleRange(-HUGE_VAL, false, HUGE_VAL, false))
        : Option(n, d, c, "<double>"), range(r), value(def) {}

    operator double() const { return value; }
    operator double&() { return value; }
    DoubleOption& operator=(double x) {
        value = x;
        return *this;
    }

    bool parse(const char* str) override {
        const char* span = valueText(str);
        if (span == nullptr) return false;
        char* end;
        double tmp = std::strtod(span, &end);
        if (tmp >= range.end && (!range.end_inclusive || tmp != range.end)) {
            rangeError(span, true);
        } else if (tmp <= range.begin && (!range.begin_inclusive || tmp != range.begin)) {
            rangeError(span, false);
        }
        value = tmp;
        return true;
    }

    void help(bool verbose = false) override {
        std::fprintf(stderr, "  -%-12s = %-8s %c%4.2g .. %4.2g%c (default: %g)\n", name, type_name,
                     range.begin_inclusive ? '[' : '(', range.begin, range.end,
                     range.end_inclusive ? ']' : ')', value);
        printDescription(verbose);
    }
};

class IntOption : public Option {
protected:
    IntRange range;
    int32_t value;

public:
    IntOption(const char* c, const char* n, const char* d, int32_t def = int32_t(),
              IntRange r = IntRange(INT32_MIN, INT32_MAX))
        : Option(n, d, c, "<int32>"), range(r), value(def) {}

    operator int32_t() const { return value; }
    operator int32_t&() { return value; }
    IntOption& operator=(int32_t x) {
        value = x;
        return *this;
    }

    bool parse(const char* str) override {
        const char* span = valueText(str);
        if (span == nullptr) return false;
        char* end;
        int32_t tmp = (int32_t)std::strtol(span, &end, 10);
        if (tmp > range.end) {
            rangeError(span, true);
        } else if (tmp < range.begin) {
            rangeError(span, false);
        }
        value = tmp;
        return true;
    }

    void help(bool verbose = false) override {
        std::fprintf(stderr, "  -%-12s = %-8s [", name, type_name);
        if (range.begin == INT32_MIN)
            std::fprintf(stderr, "imin");
        else
            std::fprintf(stderr, "%4d", range.begin);
        std::fprintf(stderr, " .. ");
        if (range.end == INT32_MAX)
            std::fprintf(stderr, "imax");
        else
            std::fprintf(stderr, "%4d", range.end);
        std::fprintf(stderr, "] (default: %d)\n", value);
        printDescription(verbose);
    }
};

class StringOption : public Option {
    const char* value;

public:
    StringOption(const char* c, const char* n, const char* d, const char* def = nullptr)
        : Option(n, d, c, "<string>"), value(def) {}

    operator const char*() const { return value; }
    operator const char*&() { return value; }
    StringOption& operator=(const char* x) {
        value = x;
        return *this;
    }

    bool parse(const char* str) override {
        const char* span = valueText(str);
        if (span == nullptr) return false;
        value = span;
        return true;
    }

    void help(bool verbose = false) override {
        std::fprintf(stderr, "  -%-10s = %8s\n", name, type_name);
        printDescription(verbose);
    }
};

class BoolOption : public Option {
    bool value;

public:
    BoolOption(const char* c, const char* n, const char* d, bool v)
        : Option(n, d, c, "<bool>"), value(v) {}

    operator bool() const { return value; }
    operator bool&() { return value; }
    BoolOption& operator=(bool b) {
        value = b;
        return *this;
    }

    bool parse(const char* str) override {
        if (str[0] != '-') return false;
        const char* span = str + 1;
        bool b = true;
        if (std::strncmp(span, "no-", 3) == 0) {
            b = false;
            span += 3;
        }
        if (std::strcmp(span, name) != 0) return false;
        value = b;
        return true;
    }

    void help(bool verbose = false) override {
        std::fprintf(stderr, "  -%s, -no-%s", name, name);
        for (int i = 0; i < 32 - (int)std::strlen(name) * 2; i++) std::fprintf(stderr, " ");
        std::fprintf(stderr, " ");
        std::fprintf(stderr, "(default: %s)\n", value ? "on" : "off");
        printDescription(verbose);
    }
};

// The engine's option objects, constructed in this order at start-up.
extern BoolOption opt_use_asymm;
extern BoolOption opt_use_rcheck;
extern BoolOption opt_use_elim;
extern IntOption opt_grow;
extern IntOption opt_clause_lim;
extern IntOption opt_subsumption_lim;
extern DoubleOption opt_simp_garbage_frac;

extern BoolOption opt_incremental;
extern DoubleOption opt_K;
extern DoubleOption opt_R;
extern IntOption opt_size_lbd_queue;
extern IntOption opt_size_trail_queue;
extern IntOption opt_first_reduce_db;
extern IntOption opt_inc_reduce_db;
extern IntOption opt_spec_inc_reduce_db;
extern IntOption opt_lb_lbd_frozen_clause;
extern IntOption opt_lb_size_minimzing_clause;
extern IntOption opt_lb_lbd_minimzing_clause;
extern DoubleOption opt_var_decay;
extern DoubleOption opt_clause_decay;
extern DoubleOption opt_random_var_freq;
extern DoubleOption opt_random_seed;
extern IntOption opt_ccmin_mode;
extern IntOption opt_phase_saving;
extern BoolOption opt_rnd_init_act;
extern DoubleOption opt_garbage_frac;
extern BoolOption opt_certified;
extern StringOption opt_certified_file;

}  // namespace GLUCOSE_NS
