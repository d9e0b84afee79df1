// The DIMACS reader: the header up to the problem line, then the clauses with
// their weights, literals packed in blocks (a clause never split between
// blocks), the warnings and the fatal errors of malformed input.
#include "engines/ubcsat/ubcsat-reader.hh"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-reports.hh"

namespace ubcsat {

char sLine[MAXCNFLINELEN];

namespace {

[[noreturn]] void InvalidInstance() { ErrorExit(ExitMessageTo::ErrorReport, "Error: invalid instance file\n"); }

void Warn(const char* text) {
    if (!bReportClean) ReportPrint(pRepErr, "%s %s", sCommentString, text);
}

// Reads an unsigned decimal number of at most max from text; advances text.
// False for no digits or a number beyond max (read as unreadable).
bool ParseUnsigned(const char*& text, uint64_t max, uint64_t* value) {
    while (*text == ' ' || *text == '\t') text++;
    if (!isdigit(static_cast<unsigned char>(*text))) return false;
    uint64_t v = 0;
    bool over = false;
    for (; isdigit(static_cast<unsigned char>(*text)); text++) {
        uint64_t d = uint64_t(*text - '0');
        if (v > (max - d) / 10) over = true;
        if (!over) v = v * 10 + d;
    }
    *value = v;
    return !over;
}

// Reads the numbers after the word of the problem line; returns how many
// could be read (stopping at the first unreadable one).
uint32_t ParseProblemLine(const char* line, const char* word, uint64_t* a, uint64_t* b, uint64_t* c) {
    const char* p = line + 1;
    while (*p == ' ' || *p == '\t') p++;
    size_t len = strlen(word);
    if (strncmp(p, word, len) != 0) return 0;
    p += len;
    if (!ParseUnsigned(p, UINT32_MAX, a)) return 0;
    if (!ParseUnsigned(p, UINT32_MAX, b)) return 1;
    if (c != nullptr && !ParseUnsigned(p, UINT64_MAX, c)) return 2;
    return c != nullptr ? 3 : 2;
}

enum class Token { Number, End, Other };

// The instance file with bytes put back ahead of it, so that the text of a
// number that cannot be read can be shown and still be read again.
struct Input {
    FILE* file;
    std::string back;  // bytes put back; the next one is the last

    int Get() {
        if (back.empty()) return fgetc(file);
        int ch = static_cast<unsigned char>(back.back());
        back.pop_back();
        return ch;
    }
    void Unget(int ch) {
        if (ch != EOF) back.push_back(static_cast<char>(ch));
    }
};

// The text of a token kept for a message: no longer than a line.
void Keep(std::string* text, int ch) {
    if (text->size() < MAXCNFLINELEN - 1) text->push_back(static_cast<char>(ch));
}

// The next whitespace-separated number of the file: a signed number within
// [-limit, limit], or an unsigned one below 2^64 when limit is 0. A number
// beyond its range counts as unreadable text. *text receives what was
// consumed of the token (its sign and digits).
Token NextNumber(Input& in, uint64_t limit, bool* negative, uint64_t* magnitude, std::string* text) {
    text->clear();
    int ch;
    do {
        ch = in.Get();
    } while (ch != EOF && isspace(ch));
    if (ch == EOF) return Token::End;
    *negative = false;
    if (ch == '-' && limit != 0) {
        *negative = true;
        Keep(text, ch);
        ch = in.Get();
    }
    if (ch == EOF || !isdigit(ch)) {
        in.Unget(ch);
        return Token::Other;
    }
    uint64_t max = limit != 0 ? limit : UINT64_MAX;
    uint64_t v = 0;
    bool over = false;
    while (ch != EOF && isdigit(ch)) {
        uint64_t d = uint64_t(ch - '0');
        if (v > (max - d) / 10) over = true;
        if (!over) v = v * 10 + d;
        Keep(text, ch);
        ch = in.Get();
    }
    in.Unget(ch);
    *magnitude = v;
    return over ? Token::Other : Token::Number;
}

// The rest of the current line, its line break included, into sLine (at most
// MAXCNFLINELEN - 1 bytes, empty at the end of the file).
void RestOfLine(Input& in) {
    size_t n = 0;
    for (int ch; n < MAXCNFLINELEN - 1 && (ch = in.Get()) != EOF;) {
        sLine[n++] = static_cast<char>(ch);
        if (ch == '\n') break;
    }
    sLine[n] = 0;
}

// The rest of the current line, left unread.
std::string PeekRestOfLine(Input& in) {
    RestOfLine(in);
    std::string line = sLine;
    for (size_t k = line.size(); k > 0; k--) in.Unget(static_cast<unsigned char>(line[k - 1]));
    return line;
}

}  // namespace

void ReadCNF() {
    FILE* file;
    SetupFile(&file, "r", sFilenameIn != nullptr ? sFilenameIn : "", stdin, false);
    bool wcnf = false;
    iNumClauses = 0;
    // The header ends at a problem line with a non-zero clause count; input
    // that ends before one is not an instance.
    while (iNumClauses == 0) {
        if (fgets(sLine, MAXCNFLINELEN, file) == nullptr) InvalidInstance();
        if (strlen(sLine) >= MAXCNFLINELEN - 1) {
            ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: increase constant MAXCNFLINELEN [%d]\n",
                      int(MAXCNFLINELEN));
        }
        if (strncmp(sLine, "p wcnf", 6) == 0) wcnf = true;
        if (sLine[0] == 'p') {
            uint64_t vars = 0, clauses = 0, top = 0;
            if (!wcnf) {
                if (bWeighted) Warn("Warning! reading .cnf file and setting all weights = 1\n");
                if (ParseProblemLine(sLine, "cnf", &vars, &clauses, nullptr) < 2) InvalidInstance();
            } else if (!bWeighted) {
                Warn("Warning! reading .wcnf file and ignoring all weights\n");
                if (ParseProblemLine(sLine, "wcnf", &vars, &clauses, nullptr) < 2) InvalidInstance();
            } else {
                // The top weight is read and not used; a line whose counts
                // cannot be read is no problem line.
                if (ParseProblemLine(sLine, "wcnf", &vars, &clauses, &top) < 2) InvalidInstance();
            }
            iNumVars = uint32_t(vars);
            iNumClauses = uint32_t(clauses);
        } else if (sLine[0] != 'c' && !bReportClean) {
            ReportPrint(pRepErr, "%s Warning: Ignoring line in input file:\n   %s", sCommentString, sLine);
        }
    }
    if (iNumVars == 0) InvalidInstance();
    iVARSTATELen = iNumVars / 8 + (iNumVars % 8 != 0 ? 1 : 0);
    aClauseLen = AllocateArray<uint32_t>(iNumClauses, HeapSearchData);
    pClauseLits = AllocateArray<uint32_t*>(iNumClauses, HeapSearchData);
    if (bWeighted) aClauseWeight = AllocateArray<uint64_t>(iNumClauses, HeapSearchData);
    iNumLits = 0;
    iMaxClauseLen = 0;
    bool unitwarning = !bWeighted && iTarget == 0 && iTargetWeight == 0;

    Input in{file, {}};
    std::string token;
    uint64_t capacity = LITSPERBLOCK;
    uint32_t* block = AllocateArray<uint32_t>(capacity, HeapSearchData);
    uint64_t used = 0;
    for (uint32_t i = 0; i < iNumClauses; i++) {
        bool negative;
        uint64_t value;
        if (bWeighted) {
            uint64_t weight = 1;
            if (wcnf) {
                if (NextNumber(in, 0, &negative, &value, &token) == Token::Number) {
                    weight = value;
                } else if (!bReportClean) {
                    // The text where the weight was expected; what is left of
                    // it is read again as literals.
                    std::string near = token + PeekRestOfLine(in);
                    ReportPrint(pRepErr, "%s Error reading clause weight at clause [%u]\n", sCommentString, i);
                    ReportPrint(pRepErr, "  at or near: %s\n", near.c_str());
                }
            }
            aClauseWeight[i] = weight;
            iTotalClauseWeight += weight;
        } else if (wcnf) {
            NextNumber(in, 0, &negative, &value, &token);
        }
        uint64_t start = used;
        uint32_t len = 0;
        while (true) {
            Token t = NextNumber(in, INT32_MAX, &negative, &value, &token);
            if (t == Token::End) {
                ErrorExit(ExitMessageTo::ErrorReport, "Error reading instance. at clause [%u]\n", i);
            }
            if (t == Token::Other) {
                RestOfLine(in);
                if (sLine[0] == 'c') {
                    if (!bReportClean) {
                        ReportPrint(pRepErr, "%s Warning: Ingoring comment line mid instance:\n   %s", sCommentString,
                                    sLine);
                    }
                    continue;
                }
                // The number beyond the literal range is part of the text.
                std::string near = token + sLine;
                ErrorExit(ExitMessageTo::ErrorReport, "Error reading instance at clause [%u]\n  at or near: %s\n", i,
                          near.c_str());
            }
            if (value == 0) break;
            if (value > iNumVars) {
                ErrorExit(ExitMessageTo::ErrorReport, "Error: Invalid Literal [%s] in clause [%u]\n", token.c_str(), i);
            }
            if (used == capacity) {
                // A new block takes the clause read so far; a clause longer
                // than a block gets a block twice its length.
                uint64_t size = std::max<uint64_t>(LITSPERBLOCK, 2 * uint64_t(len));
                uint32_t* next = AllocateArray<uint32_t>(size, HeapSearchData);
                memcpy(next, block + start, uint64_t(len) * sizeof(uint32_t));
                block = next;
                capacity = size;
                start = 0;
                used = len;
            }
            block[used++] = uint32_t(2 * value + (negative ? 1 : 0));
            len++;
            iNumLits++;
        }
        if (len == 0) ErrorExit(ExitMessageTo::ErrorReport, "Error: Reading .cnf, clause [%u] is empty\n", i);
        aClauseLen[i] = len;
        pClauseLits[i] = block + start;
        if (len > iMaxClauseLen) iMaxClauseLen = len;
        if (len == 1 && unitwarning) {
            Warn("Warning! Unit clause detected: consider using a pre-processor\n");
            unitwarning = false;
        }
    }
    AdjustLastRAM(used * sizeof(uint32_t));
    CloseSingleFile(file);
}

}  // namespace ubcsat
