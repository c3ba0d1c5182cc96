#include "print/forms/RunBlank.h"
#include "print/PrintStorageImpl.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "base/text/CodePage.h"
#include "base/Globals.h"
#include "db/dm/Clients.h"
#include "store/records/RecordsGoods.h"
#include "base/messages/MessageBox.h"
#include "base/NumberText.h"
#include "base/records/Real48.h"
#include "base/text/FixedChars.h"
#include "base/text/ShortCopy.h"
#include "print/forms/BlankContext.h"
#include "print/forms/BlankInternal.h"
#include "print/forms/LineValues.h"
#include "print/forms/StringDict.h"

namespace lmw {

namespace blank {

namespace {

constexpr int kBufSize = 65535;
constexpr int kEndCode = 1002;
constexpr int kLevels = 100;

enum TokClass { kEmpty = 0, kSign = 1, kVarName = 2, kNumber = 3, kKeyword = 4, kString = 6, kFunc = 7, kCommand = 8 };
enum Keyword { kwIf = 1, kwThen, kwElse, kwEndIf, kwFor, kwDo, kwEndFor, kwRepeat, kwUntil, kwBegin, kwEnd };

const char* errorText(int code) {
  switch (code) {
    case 1: return " Ожидалось число ";
    case 2: return " Ожидалось \" ";
    case 4: return " Неизвестная структура ";
    case 6: return " Нет закрывающей скобки ";
    case 7: return " Нет оператора НАЧАЛО ";
    case 9: return " Ожидалось = ";
    case 10: return " Неизвестная переменная ";
    case 11: return " Много вложенных циклов ";
    case 12: return " Нет открывающей скобки ";
    case 13: return " Ожидалась переменная ";
    case 14: return " Ожидалось = ";
    case 15: return " Ожидалась , ";
    case 16: return " Нет закрывающей скобки ";
    case 17: return " Неопределенный индекс переменной ";
    case 18: return " Нет оператора ПОВТОРЯТЬ ";
    case 19: return " Номер строки вне документа ";
    case 100: return " Деление на ноль ";
    case 106: return " Нет закрывающей скобки ";
    default: return "";
  }
}

inline bool isBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool isSignChar(uint8_t c) {
  switch (c) {
    case '+': case '-': case '*': case '/': case ';': case '(': case ')': case ',':
    case '<': case '>': case '=': case ':': case '{': case '}':
      return true;
    default:
      return false;
  }
}
inline bool isLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0; }

// Upper case of Windows-1251 text.
QByteArray upper1251(const QByteArray& s) {
  QByteArray r = s;
  for (char& ch : r) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if ((c >= 'a' && c <= 'z') || c >= 0xE0) ch = static_cast<char>(c - 32);
    else if (c == 0xB8) ch = static_cast<char>(0xA8);
  }
  return r;
}

QByteArray w1251(const char* utf8) { return cp::toCp1251(QString::fromUtf8(utf8)); }

// The dictionaries of a run: built once for the process, as their content
// never changes (a run used to build them anew each time).
struct Dicts {
  TStringDict keywords, functions, commands;
  Dicts() {
    static const char* const kw[][2] = {
        {"ЕСЛИ", "IF"}, {"ТО", "THEN"}, {"ИНАЧЕ", "ELSE"}, {"КОНЕЦ_ЕСЛИ", "END_IF"},
        {"ЦИКЛ", "FOR"}, {"ДЕЛАТЬ", "DO"}, {"КОНЕЦ_ЦИКЛА", "END_FOR"}, {"ПОВТОРЯТЬ", "REPEAT"},
        {"ПОКА", "UNTIL"}, {"НАЧАЛО", "BEGIN"}, {"КОНЕЦ", "END"},
    };
    for (int i = 0; i < 11; ++i) {
      keywords.Add(w1251(kw[i][0]), i + 1);
      keywords.Add(w1251(kw[i][1]), i + 1);
    }
    int n = 0;
    const FuncName* f = funcNames(n);
    for (int i = 0; i < n; ++i) functions.Add(w1251(f[i].name), f[i].code | (int(f[i].kind) << 16));
    static const std::pair<const char*, int> cmds[] = {
        {"ОТКРЫТЬ", 1}, {"СЛЕД", 2}, {"ЗАКРЫТЬ", 3}, {"ОТКРЫТЬ_WORD", 4}, {"РИСУНОК", 6}, {"ПЕРО", 7},
        {"ТЕКСТ", 8}, {"ТЕКСТ_В_ЯЧЕЙКУ", 9}, {"ПЕРЕХОД_В_КОНЕЦ", 10}, {"НОВАЯ_СТРАНИЦА", 11},
        {"НОВАЯ_ТАБЛИЦА", 12}, {"КОЛОНКА_ШИРИНА", 13}, {"НОВЫЙ_АБЗАЦ", 14}, {"ВЫРАВНИВАНИЕ", 15}, {"ФОН", 16},
        {"ПОКАЗАТЬ_WORD", 17}, {"ОТКРЫТЬ_ДОКУМЕНТ_WORD", 18}, {"ВЫРАВНИВАНИЕ_ТАБЛИЦА", 19},
        {"ОТКРЫТЬ_EXCEL", 20}, {"EX_ТЕКСТ_В_ЯЧЕЙКУ", 21}, {"EX_КОЛОНКА_ШИРИНА", 22}, {"ПОКАЗАТЬ_EXCEL", 23},
        {"ЗАКРЫТЬ_EXCEL", 24}, {"EX_ТАБЛИЦА", 25}, {"EX_ЯЧЕЙКА_ТЕНЬ", 26}, {"EX_ЯЧЕЙКА_ФОРМАТ", 27},
        {"EX_СТРАНИЦА_РАЗМЕР", 28}, {"EX_КОЛОНТИТУЛ", 29}, {"EX_СТРАНИЦА_КОНЕЦ", 30}, {"ОТКРЫТЬ_ФАЙЛ", 31},
        {"ТЕКСТ_В_ФАЙЛ", 32}, {"ЗАКРЫТЬ_ФАЙЛ", 33}, {"ПЕЧАТЬ_ФАЙЛА", 34}, {"EX_СТРОКА_ВЫСОТА", 41},
        {"EX_ПО_ВЫСОТЕ", 42}, {"ОТКРЫТЬ_CALC", 50}, {"CALC_ТЕКСТ_В_ЯЧЕЙКУ", 51}, {"CALC_КОЛОНКА_ШИРИНА", 52},
        {"ПОКАЗАТЬ_CALC", 53}, {"ЗАКРЫТЬ_CALC", 54}, {"CALC_ТАБЛИЦА", 55}, {"CALC_ЯЧЕЙКА_ТЕНЬ", 56},
        {"CALC_ЯЧЕЙКА_ФОРМАТ", 57}, {"CALC_СТРАНИЦА_РАЗМЕР", 58}, {"CALC_КОЛОНТИТУЛ", 59},
        {"CALC_СТРАНИЦА_КОНЕЦ", 60}, {"CALC_СТРОКА_ВЫСОТА", 61}, {"CALC_ПО_ВЫСОТЕ", 62},
        {"СЖАТЬ_ДОКУМЕНТ", 101}, {"СОРТИРОВАТЬ_ДОКУМЕНТ", 102}, {"ЗАГРУЗИТЬ_СЕКЦИИ", 103},
        {"ЗАГРУЗИТЬ_ИСХОДНЫЙ_ДОКУМЕНТ", 104}, {"ЗАГРУЗИТЬ_ИСХОДНЫЕ_ДОКУМЕНТЫ", 105},
    };
    for (const auto& [name, code] : cmds) commands.Add(w1251(name), code);
  }
};

const Dicts& dicts() {
  static const Dicts d;
  return d;
}

// A number with dec decimals as a field shows it (the digits of the exact
// binary value, correctly rounded).
std::atomic<long long> g_generalFigures{0};
// The expressions walked and evaluated, counted by each run and added up
// when it ends.
std::atomic<long long> g_walks{0}, g_evaluations{0};
// The kept steps' figure calls answered by the evaluators of the names.
std::atomic<long long> g_calls{0};
// The statements run by going over their tokens.
std::atomic<long long> g_statementWalks{0};
// The fields laid out from the template's text.
std::atomic<long long> g_fieldLayouts{0};
// The kept figures of two operands and a sign worked out without the steps.
std::atomic<long long> g_binaries{0};
// The line records the kept steps looked up by a line's number.
std::atomic<long long> g_recordsFound{0};
// The fields written and statements run one at a time from their plans, and
// the rows and blocks compiled into steps.
std::atomic<long long> g_stepsAlone{0}, g_compiled{0}, g_inPlace{0};
// The rows run again straight after the block that loops back to them.
std::atomic<long long> g_loopsRun{0};
// The fields the flat pass over a compiled row wrote.
std::atomic<long long> g_onePass{0};
// The line's figures among them told from their 6-byte reals in whole
// numbers, with no double made of them.
std::atomic<long long> g_toldWhole{0};
// The rows of loops written in turn with no walk through their block.
std::atomic<long long> g_rowsInTurn{0};
// The places in a line's record compiled rows ask for ahead.
std::atomic<long long> g_placesAhead{0};
// Whether runs compile their rows and blocks (off: each line is interpreted).
std::atomic<bool> g_compileRows{true};
QByteArray fixedText(double x, int dec) {
  g_generalFigures.fetch_add(1, std::memory_order_relaxed);
  return QByteArray::number(x, 'f', dec);
}

// The same text, where it can be told without rounding, ending at e (room
// for 32 before it), and where it starts; nullptr, with nothing written,
// otherwise. A value that is a whole number of its last decimal (most
// prices, quantities and codes) is those digits: its exact value lies within
// a quarter of that decimal's unit of them, so rounding it gives them.
// x in whole units of its last decimal, where it is one (false otherwise).
// The same with 10^dec given.
[[gnu::always_inline]] inline bool wholeStepsBy(double x, double scale, int64_t& k) {
  const double y = x * scale;
  if (!(std::fabs(y) < 0x1p50) || (y == 0 && std::signbit(x))) return false;
  // Within 2^50 the conversion cuts exactly: y is whole when it comes back.
  k = static_cast<int64_t>(y);
  return double(k) == y;
}
[[gnu::always_inline]] inline bool wholeSteps(double x, int dec, int64_t& k) {
  static constexpr double kTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  if (dec < 0 || dec > 8) return false;
  return wholeStepsBy(x, kTen[dec], k);
}
// The figures of k steps from the last: the decimals (zeros where the
// number has none), the point, then at least one before it.
[[gnu::always_inline]] inline char* stepsBefore(char* e, int64_t k, int dec) {
  const uint64_t u = k < 0 ? uint64_t(-k) : uint64_t(k);
  char* p;
  if (u > 0xFFFFFFFFu) {
    p = fixedchars::StepsBefore(e, u, dec);
  } else {
    // The decimals forms mostly give, each its own straight code.
    const uint32_t v = uint32_t(u);
    switch (dec) {
      case 0: p = fixedchars::StepsBefore(e, v, 0); break;
      case 2: p = fixedchars::StepsBefore(e, v, 2); break;
      case 3: p = fixedchars::StepsBefore(e, v, 3); break;
      default: p = fixedchars::StepsBefore(e, v, dec); break;
    }
  }
  if (k < 0) *--p = '-';
  return p;
}
[[gnu::always_inline]] inline char* fixedBefore(char* e, double x, int dec) {
  int64_t k;
  return wholeSteps(x, dec, k) ? stepsBefore(e, k, dec) : nullptr;
}
// The counts of steps (with dec decimals, negative: neg) whose text by
// stepsBefore has at most w bytes: those below this.
constexpr uint64_t stepsBelow(int dec, int w, bool neg) {
  // Up to 10^16, past the 2^50 steps at most.
  constexpr uint64_t kPow[] = {1ull,    1ull * 10, 1ull * 100, 1000ull,  10000ull, 100000ull, 1000000ull,
                               10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                               1000000000000ull, 10000000000000ull, 100000000000000ull, 1000000000000000ull,
                               10000000000000000ull};
  // The places for digits: at least dec + 1 of them, fewer than 10^places.
  const int places = w - (dec > 0) - int(neg);
  return places <= dec ? 0 : places >= int(std::size(kPow)) ? UINT64_MAX : kPow[places];
}
// Whether stepsBefore's text of k has at most w bytes.
[[gnu::always_inline]] inline bool stepsWithin(int64_t k, int dec, int w) {
  const uint64_t u = k < 0 ? uint64_t(-k) : uint64_t(k);
  return u < stepsBelow(dec, w, k < 0);
}

// A quantity's steps as wholeSteps tells them and its decimals, where it is
// plain (the decimal separator a point: point): zero and a whole figure
// their digits, any other one of at most three decimals that it holds
// exactly those decimals after a point. Within 1e-7 of a whole figure it is
// rounded to one, which is the general way.
[[gnu::always_inline]] inline bool quantitySteps(double x, int& dec, bool point, int64_t& k) {
  if (x == 0) {
    k = 0, dec = 0;
    return true;
  }
  const double a = std::fabs(x);
  if (!(a < 1e15)) return false;
  const double frac = a - static_cast<double>(static_cast<int64_t>(a));
  if (frac == 0) return dec = 0, wholeSteps(x, 0, k);
  if (frac <= 1e-7 || dec > 3 || !point) return false;
  return wholeSteps(x, dec, k);
}
// A quantity as KolZeroInto writes it, before its blanks, ending at e, where
// that is plain (quantitySteps); nullptr otherwise.
[[gnu::always_inline]] inline char* quantityBefore(char* e, double x, int dec) {
  int64_t k;
  return quantitySteps(x, dec, globals().DecimalSeparator == QLatin1Char('.'), k) ? stepsBefore(e, k, dec) : nullptr;
}

// Of the places a row reads in its record (in order), enough to ask for
// every cache line they lie in, wherever the record starts: two places at
// most 64 bytes apart span at most two lines, one holding each, so each
// run of places needs its first and then the farthest within 64 of the
// last one kept.
std::vector<uint16_t> cacheLinesOf(const std::vector<uint16_t>& at) {
  std::vector<uint16_t> kept;
  int last = -1;  // the farthest place within 64 of the last kept, not kept yet
  for (const uint16_t a : at) {
    if (!kept.empty() && a - kept.back() <= 64) {
      last = a;
      continue;
    }
    if (last >= 0) kept.push_back(uint16_t(last)), last = -1;
    if (!kept.empty() && a - kept.back() <= 64) last = a;
    else kept.push_back(a);
  }
  if (last >= 0) kept.push_back(uint16_t(last));
  return kept;
}

// Asks for the cache lines at rec's places at[0..n): a row reads a few, each
// asked straight with no loop around it.
[[gnu::always_inline]] inline void askAhead(const unsigned char* rec, const uint16_t* at, size_t n) {
  switch (n) {
    default:
      for (size_t i = 8; i < n; ++i) __builtin_prefetch(rec + at[i]);
      [[fallthrough]];
    case 8: __builtin_prefetch(rec + at[7]); [[fallthrough]];
    case 7: __builtin_prefetch(rec + at[6]); [[fallthrough]];
    case 6: __builtin_prefetch(rec + at[5]); [[fallthrough]];
    case 5: __builtin_prefetch(rec + at[4]); [[fallthrough]];
    case 4: __builtin_prefetch(rec + at[3]); [[fallthrough]];
    case 3: __builtin_prefetch(rec + at[2]); [[fallthrough]];
    case 2: __builtin_prefetch(rec + at[1]); [[fallthrough]];
    case 1: __builtin_prefetch(rec + at[0]); [[fallthrough]];
    case 0: break;
  }
}

// A comparison's result: either of its signs (the second 0 where there is
// one) holds; with no sign at all (an error told already) it holds.
[[gnu::always_inline]] inline bool compared(double a, double b, char op1, char op2) {
  if (op1 == 0) return true;
  auto test = [a, b](char op) {
    switch (op) {
      case '<': return a < b;
      case '=': return a == b;
      case '>': return a > b;
      default: return false;
    }
  };
  return test(op1) || test(op2);
}

// КОЛ_СТР's code.
constexpr int kLineCountCode = 14;

struct ForFrame {
  TVarRecord* var = nullptr;
  double end = 0;
  int restart = 0;
};

class Interpreter {
 public:
  explicit Interpreter(QByteArray text) : buf_(std::move(text)) {
    end_ = buf_.indexOf('\0');
    if (end_ < 0) end_ = static_cast<int>(buf_.size());
    p_ = reinterpret_cast<const uint8_t*>(buf_.constData());
    tokenAt_.assign(size_t(end_), 0);
    fieldAt_.assign(size_t(end_), 0);
    stmtAt_.assign(size_t(end_), 0);
  }

  ~Interpreter() {
    g_walks.fetch_add(walks_, std::memory_order_relaxed);
    g_evaluations.fetch_add(evaluations_, std::memory_order_relaxed);
    g_calls.fetch_add(calls_, std::memory_order_relaxed);
    g_statementWalks.fetch_add(statementWalks_, std::memory_order_relaxed);
    g_binaries.fetch_add(binaries_, std::memory_order_relaxed);
    g_recordsFound.fetch_add(recordsFound_, std::memory_order_relaxed);
    g_stepsAlone.fetch_add(stepsAlone_, std::memory_order_relaxed);
    g_compiled.fetch_add(compiled_, std::memory_order_relaxed);
    g_inPlace.fetch_add(inPlace_, std::memory_order_relaxed);
    g_loopsRun.fetch_add(loopsRun_, std::memory_order_relaxed);
    g_onePass.fetch_add(onePass_, std::memory_order_relaxed);
    g_toldWhole.fetch_add(toldWhole_, std::memory_order_relaxed);
    g_rowsInTurn.fetch_add(rowsInTurn_, std::memory_order_relaxed);
  }
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  void RunProgram();
  bool WriteTemplate(const QString& outFile);
  void BlankError(int code);

 private:
  // Tokens.
  uint8_t at(int i) const { return i < end_ ? p_[i] : 0; }
  // The token at pos_: a kept one taken here (a loop's text is gone over
  // once a line), any other read by ReadNextToken.
  void NextToken() {
    last_ = pos_;
    curTok_ = -1;
    const int32_t t = pos_ < end_ ? tokenAt_[size_t(pos_)] : 0;
    if (!t) {
      ReadNextToken();
      return;
    }
    const Token& k = tokens_[size_t(t - 1)];
    curTok_ = t - 1;
    pos_ = k.to;
    cls_ = k.cls;
    code_ = k.code;
    sign_ = k.sign;
    if (k.hasKind) fkind_ = k.fkind;
    if (k.hasNum) num_ = k.num;
    if (k.hasText) tokText_ = &k.text;
  }
  __attribute__((noinline)) void ReadNextToken();
  // The token at pos_ read from the text; false when reading it reported an
  // error (read again each time, so that it reports each time).
  bool ReadToken();
  void UngetToken() { pos_ = last_; }
  bool isSign(char c) const { return cls_ == kSign && code_ == 0 && sign_ == c; }
  bool atEnd() const { return cls_ == kSign && code_ == kEndCode; }
  bool isKeyword(int k) const { return cls_ == kKeyword && code_ == k; }
  bool SeekBegin();

  // Statements.
  // An assignment, a ПОКА or an ЕСЛИ whose tokens read without an error is
  // kept, by the place the statement starts, as its expressions' steps and
  // where it leaves the text: a form's loops run the same statements once a
  // line. What depends on the values (the levels, a division by zero, a
  // line outside the document) is still told on each pass.
  struct Stmt {
    TVarRecord* var = nullptr;  // an assignment's
    uint8_t varKind = 0;
    int32_t a = -1, b = -1;  // the expressions' steps: the assigned value, or the two sides
    char op1 = 0, op2 = 0;  // a comparison's
    int keyword = 0;  // ЕСЛИ or ПОКА, 0 an assignment
    int end = 0, endLast = 0;  // where the walk left the text
    // The block whose text starts where this statement does, compiled
    // (1 + its index), or the tries that could not compile it (below 0).
    int32_t block = 0;
  };
  void StatementLoop(bool block);
  void ExecAssign(int at);
  void ExecFor();
  void ExecEndFor();
  void ExecRepeat();
  void ExecUntil(int at);
  void ExecIf(int at);
  // A kept statement run from its steps, from the place it starts.
  void RunStmt(const Stmt& s);
  bool Compare(const Stmt& s);
  void Keep(int at, const Stmt& s) {
    stmts_.push_back(s);
    stmtAt_[size_t(at)] = int32_t(stmts_.size());
  }
  void ExecElse();
  void ExecEndIf() {
    if (ifLevel_ > 0) --ifLevel_;
  }
  void ExecCommand();
  // Passes over tokens up to the КОНЕЦ_ЕСЛИ of this level (and, with
  // stopAtElse, up to its ИНАЧЕ); true when it stopped at ИНАЧЕ.
  bool SkipCondition(bool stopAtElse);
  // With s, also the steps of both sides and the signs (s->a -1 where a
  // side has none).
  bool Comparison(Stmt* s = nullptr);
  // "(" comparison ")" of ЕСЛИ and ПОКА.
  bool BracketedComparison(Stmt* s = nullptr);
  // The same for the keyword's statement at `at`, kept when its tokens have
  // read without an error since the statement's count of them was `errors`.
  bool KeptComparison(int at, int keyword, long long errors) {
    Stmt s;
    const bool r = BracketedComparison(&s);
    if (s.a >= 0 && errors_ == errors) {
      s.keyword = keyword;
      s.end = pos_, s.endLast = last_;
      Keep(at, s);
    }
    return r;
  }
  void Expect(char sign, int error);

  // Expressions: entered on their first token, left on the token after them.
  double NumExpr() {
    TBlankArg a;
    Eval(eNum, a);
    return a.num;
  }
  double Term();
  double Signed();
  double Factor();
  QByteArray StrExpr() {
    TBlankArg a;
    Eval(eStr, a);
    return std::move(a.str);
  }
  QByteArray StrTerm();
  // The kind of the expression from its first operand, then its value; kind
  // 0 (an unknown variable first) evaluates nothing and leaves the position
  // at the expression's start.
  int TypedValue(TBlankArg& out) { return Eval(eTyped, out); }
  // The three ways in: by the first operand's kind, a figure, a text.
  enum Entry { eTyped, eNum, eStr };
  int Walk(Entry e, TBlankArg& out);
  double NumWalk();
  QByteArray StrWalk();
  int TypedWalk(TBlankArg& out);

  // An expression is walked token by token the first time, and what the
  // walk did is kept with its first token as a list of steps; later
  // evaluations run the steps (a form's loops evaluate the same fields once
  // a line). A walk that met an error, an unknown name or a name with an
  // index keeps nothing, and the expression is walked each time: only what
  // the tokens alone decide is kept (variables are never dropped nor change
  // their kind during a run).
  enum OpCode : uint8_t {
    oNum, oVar, oStr, oSVar, oNeg, oAdd, oSub, oMul, oDiv, oArgs, oArg, oCallNum, oCallStr, oConcat,
    // A call with one figure, a variable's (var) or a number: the most
    // common step of a line's fields, "КОЛ(i)", taken as one.
    oCall1Num, oCall1Str
  };
  struct Op {
    OpCode op = oNum;
    uint8_t kind = 0;  // oArg: the argument's; a call: the function's
    uint8_t index = 0;  // oArg: its place
    LinePlace stored;  // a call of a line's stored figure or text: where it lies in the line
    int code = 0;
    int pos = 0;  // a call, a division: the position the walk was at (errors show the text from it)
    double num = 0;
    TVarRecord* var = nullptr;
    QByteArray str;
  };
  struct Program {
    int kind = 0;
    int endLast = 0;  // where the token after the expression starts
    bool failed = false;
    // Two operands (each a variable, a number or a one-figure call) and
    // one sign of + - *: a loop's counter, a row's product.
    bool binary = false;
    std::vector<Op> ops;
  };
  static bool operand(const Op& o) { return o.op == oVar || o.op == oNum || o.op == oCall1Num; }
  double Operand(const Op& o) {
    if (o.op == oVar) return o.var->RVar;
    if (o.op == oNum) return o.num;
    return Call1Value(o);
  }
  // Such a figure's value as the steps give it, without their stack.
  double Binary(const Program& p) {
    ++binaries_;
    const double a = Operand(p.ops[0]);
    const double b = Operand(p.ops[1]);
    return Worked(p.ops[2].op, a, b);
  }
  [[gnu::always_inline]] static double Worked(OpCode sign, double a, double b) {
    switch (sign) {
      case oAdd: return store48(a + b);
      case oSub: return store48(a - b);
      default: return store48(a * b);
    }
  }
  // settle false: the caller takes the position back to the token after
  // the expression and reads on from there, so the steps leave only the
  // position (the token there is not taken again).
  int Eval(Entry e, TBlankArg& out, bool settle = true);
  static void Fuse(std::vector<Op>& ops);
  void CallNum(const Op& o, const TBlankArgs& a) { nums_.push_back(CallNumValue(o, a)); }
  double CallNumValue(const Op& o, const TBlankArgs& a);
  void CallStr(const Op& o, const TBlankArgs& a);
  // A call with one figure, its value onto its stack.
  void Call1(const Op& o) {
    if (o.op == oCall1Num) {
      nums_.push_back(Call1Value(o));
      return;
    }
    shared_.argError = false;
    one_[0].num = o.var ? o.var->RVar : o.num;
    CallStr(o, one_);
  }
  // The same figure call's value: a line's stored figure read from the
  // record at once, without the list of arguments a call is made with.
  double Call1Value(const Op& o) {
    shared_.argError = false;
    const double index = o.var ? o.var->RVar : o.num;
    if (o.kind == kNum && o.stored) {
      pos_ = o.pos;
      // A record's 6-byte real is a value store48 keeps as it is.
      if (const std::vector<TNkElem>* lines = onlyInvoiceLines(ctx_))
        return lineFigureIn(ctx_, o.stored, RecordOf(*lines, index));
    }
    one_[0].num = index;
    return CallNumValue(o, one_);
  }
  void Run(const Program& p, TBlankArg& out, bool settle);
  // A kept figure's value, the position left to the caller: one variable or
  // number read as it is, one call without the walk over a list of one.
  double Figure(const Program& p) {
    if (p.ops.size() == 1) {
      const Op& o = p.ops[0];
      if (o.op == oVar) return o.var->RVar;
      if (o.op == oNum) return o.num;
      if (o.op == oCall1Num) return Call1Value(o);
    }
    if (p.binary) return Binary(p);
    TBlankArg a;
    Run(p, a, false);
    return a.num;
  }
  void Rec(OpCode c, int kind = 0, int index = 0, int code = 0, int pos = 0, double num = 0,
           TVarRecord* var = nullptr, const QByteArray& str = {}) {
    if (!rec_) return;
    Op& o = rec_->ops.emplace_back();
    o.op = c;
    o.kind = uint8_t(kind);
    o.index = uint8_t(index);
    o.code = code;
    o.pos = pos;
    o.num = num;
    o.var = var;
    o.str = str;
  }
  // An error that depends on the values, not on the tokens: the steps report
  // it themselves.
  void ValueError(int code) {
    Program* r = rec_;
    rec_ = nullptr;
    BlankError(code);
    rec_ = r;
  }
  TBlankArgs CallArgs();
  double NumExprNext() {
    NextToken();
    TBlankArg a;
    Eval(eNum, a, false);
    UngetToken();
    return a.num;
  }
  // The name, or (with "!") the name with its index written out, held
  // until the next call.
  const QByteArray& ExpandVarIndex(const QByteArray& name, bool report);
  TVarRecord* FindVar(const QByteArray& name, uint8_t& kind) {
    TVarRecord* r = nullptr;
    return vars_.Find(name, r, kind) ? r : nullptr;
  }
  // The variable the name last read stands for (its index written out): a
  // kept token of a name without an index finds it once, as variables are
  // never dropped nor change their kind during a run.
  TVarRecord* TokenVar(bool report, uint8_t& kind) {
    Token* k = curTok_ >= 0 ? &tokens_[size_t(curTok_)] : nullptr;
    if (k && k->var) {
      kind = k->var->VarType;
      return k->var;
    }
    const QByteArray& name = ExpandVarIndex(text(), report);
    TVarRecord* v = FindVar(name, kind);
    if (v && k && &name == &text()) k->var = v;
    if (rec_ && !(v && k && k->var == v)) rec_->failed = true;
    return v;
  }

  // Fields of the template.
  // The output as it grows: room is made in steps (a block that grows in
  // place, neither filled first nor copied when the allocator can move it),
  // so that a field's blanks and text go in with plain copies.
  struct Out {
    char* s = nullptr;
    size_t n = 0, cap = 0;
    Out() = default;
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;
    ~Out() { std::free(s); }
    // Room for k bytes, and kSpare more past them that a writer may
    // scribble on (blanks put sixteen at a time); the next room takes them.
    static constexpr size_t kSpare = 16;
    char* room(size_t k) {
      if (n + k + kSpare > cap) grow(k + kSpare);
      char* p = s + n;
      n += k;
      return p;
    }
    __attribute__((noinline)) void grow(size_t k) {
      const size_t want = std::max(cap * 2, n + k + 4096);
      char* m = static_cast<char*>(std::realloc(s, want));
      if (!m) throw std::bad_alloc();
      s = m;
      cap = want;
    }
    void append(const char* p, size_t k) { CopyShortBytes(room(k), p, k); }
    // Room for k bytes (and kSpare) at the end, written by the caller, who
    // then says where its writing ended.
    char* reserve(size_t k) {
      if (n + k + kSpare > cap) grow(k + kSpare);
      return s + n;
    }
    void endAt(const char* e) { n = size_t(e - s); }
  };
  void WriteField(Out& out);
  // A figure's text as a field of width and dec shows it (dec below 0: a
  // quantity's), in b or in made_.
  static constexpr int kFigureRoom = 160;
  [[gnu::always_inline]] QByteArrayView FigureText(char (&b)[kFigureRoom], double v, int dec, int width) {
    if (dec >= 0) {
      if (const char* at = fixedBefore(b + sizeof b, v, std::min(dec, 255))) return QByteArrayView(at, b + sizeof b);
    } else if (const char* at = width <= 32 ? quantityBefore(b + sizeof b, v, -std::max(dec, -4)) : nullptr) {
      return QByteArrayView(at, b + sizeof b);
    }
    return GeneralFigureText(b, v, dec, width);
  }
  // The figures those steps cannot tell.
  __attribute__((noinline)) QByteArrayView GeneralFigureText(char (&b)[kFigureRoom], double v, int dec, int width);
  int templateEnd_ = 0;  // where the template's text ends (the program's НАЧАЛО)
  // Where the template's plain text from `from` ends: the next field or block.
  int PlainEnd(int from) const {
    int to = from;
    while (to < templateEnd_ && p_[to] != '#' && p_[to] != '{') ++to;
    return to;
  }
  // A one-figure call of a line's stored text, as Run would make it, in
  // place: false where Run is to make it.
  bool StoredText(const Op& o, std::string_view& out) {
    shared_.argError = false;
    pos_ = o.pos;
    if (o.stored.complect && globals().OptUseComplect) return false;
    const std::vector<TNkElem>* lines = onlyInvoiceLines(ctx_);
    return lines && lineTextIn(o.stored, RecordOf(*lines, o.var ? o.var->RVar : o.num), out);
  }
  // The record of line index (lineRecord), kept for the calls that follow
  // with the same index while the lines stay where they are: a row's
  // fields read one line.
  [[gnu::always_inline]] const unsigned char* RecordOf(const std::vector<TNkElem>& lines, double index) {
    if (index == recIndex_ && lines.data() == recLines_ && lines.size() == recCount_) return record_;
    record_ = lineRecord(lines, index);
    recIndex_ = index, recLines_ = lines.data(), recCount_ = lines.size();
    ++recordsFound_;
    return record_;
  }
  double recIndex_ = std::numeric_limits<double>::quiet_NaN();
  const TNkElem* recLines_ = nullptr;
  size_t recCount_ = 0;
  const unsigned char* record_ = nullptr;
  // A field's width or decimals: also whether plan stays true, the
  // expression being figures alone, the same on every line.
  double ConstNext(bool& plan);
  // A field whose value has its steps and whose width and decimals are
  // figures: what the first line found, by the place of its "#".
  struct FieldPlan {
    int32_t value = -1;  // the value's steps
    int end = 0;  // the position after the field's source
    bool widthGiven = false, decGiven = false;
    int width = 0, dec = 0;
    int after = -1;  // where the blanks it passes over end, once known
    int plainEnd = -1;  // ... and the template's plain text after them
    bool storedText = false;  // its value is one call of a line's stored text
    bool oneCall = false;  // its value is one one-figure call of a figure
    bool blanksAfter = false;  // that plain text is blanks alone
    int32_t next = 0;  // 1 + the index of the known plan after it, 0 not found yet
    int32_t row = 0;  // the compiled row that starts with it: 1 + its index, -1 none
    // Once the layout is known: the width within 0..255, and the blanks
    // that follow the value on every line (those of a source longer than
    // the width, and the plain text's where it is blanks alone).
    int w = 0;
    size_t rest = 0;
  };
  std::vector<FieldPlan> plans_;
  // A field whose layout its first line found, written from its plan alone;
  // the plan of the field that follows on the same row, when it has one too
  // (a row's fields go one after another with no look at the text between).
  FieldPlan* WriteKnown(Out& out, FieldPlan& f) {
    WriteOne(out, f);
    return NextKnown(f);
  }
  void WriteOne(Out& out, FieldPlan& f);
  FieldPlan* KnownAt(int at) {
    if (at >= templateEnd_ || p_[at] != '#') return nullptr;
    const int32_t k = fieldAt_[size_t(at)];
    FieldPlan* f = k ? &plans_[size_t(k - 1)] : nullptr;
    return f && f->after >= 0 ? f : nullptr;
  }
  // The plan that follows f on its row, once found (kept: a plan's layout,
  // once known, stays).
  FieldPlan* NextKnown(FieldPlan& f) {
    if (f.next > 0) return &plans_[size_t(f.next - 1)];
    FieldPlan* n = KnownAt(f.plainEnd);
    if (n) f.next = int32_t(n - plans_.data()) + 1;
    return n;
  }
  TBlankArg field_;  // a field's value
  QByteArray made_;  // a field's text where the general formatters wrote it
  std::vector<int32_t> fieldAt_;  // by place: 1 + the plan's index, 0 none

  // A row of the template whose fields all have their layouts, and a block
  // whose statements are all kept, compiled once into a list of steps that
  // later lines run from start to end: no look-up of a plan, a statement or
  // a token by its place, each figure read the way its kind needs. What a
  // step cannot do it leaves to the field's plan or the kept statement.
  struct Fig {
    // fLines: КОЛ_СТР, a loop's end, as CallNumValue tells it.
    enum Kind : uint8_t { fVar, fNum, fStored, fCall1, fLines, fBinary, fRun } k = fRun;
    OpCode sign = oAdd;  // fBinary's
    int32_t prog = -1;  // fRun's steps
    Op a, b;  // the operands (fBinary), the call or the variable alone
  };
  Fig FigOf(int32_t prog) const;
  [[gnu::always_inline]] double FigValue(const Fig& f) {
    switch (f.k) {
      case Fig::fVar: return f.a.var->RVar;
      case Fig::fNum: return f.a.num;
      case Fig::fStored:
      case Fig::fCall1: return Call1Value(f.a);
      case Fig::fLines:
        shared_.argError = false;
        one_[0].num = f.a.var ? f.a.var->RVar : f.a.num;
        pos_ = f.a.pos;
        return store48(ctx_.LineCount());
      case Fig::fBinary: {
        ++binaries_;
        const double x = Operand(f.a), y = Operand(f.b);
        return Worked(f.sign, x, y);
      }
      case Fig::fRun: break;
    }
    TBlankArg t;
    Run(progs_[size_t(f.prog)], t, false);
    return t.num;
  }
  struct RowStep {
    enum How : uint8_t { hNum, hText, hPlan } how = hPlan;
    bool decGiven = false;
    int dec = 0, w = 0;
    size_t rest = 0;  // the blanks after the value
    const char* tail = nullptr;  // the plain text after them, where it is not blanks alone
    size_t tailSize = 0;
    size_t at = 0;  // where its field starts in the row's image
    int32_t plan = 0;  // the field's plan
    // A line's stored value whose line is the row's (below): one variable
    // or number gives them all their line.
    bool rowLine = false;
    // The same for a sum's or product's operands: bit 0 the first, 1 the second.
    uint8_t rowOperands = 0;
    // A figure's decimals as its layout gives them: fixed (0 to 8) or a
    // quantity's; its steps are told against 10^dec and written in place
    // while fewer than below[negative] (wholeBelow: a quantity's whole ones).
    enum Plain : uint8_t { pNone, pFixed, pQuantity } plain = pNone;
    // Its line's figures (bit 0 the first, 1 the second) that read 0 for
    // some kinds of document or without the right to see purchase prices.
    uint8_t gated = 0;
    double scale = 1;
    uint64_t below[2] = {}, wholeBelow[2] = {};
    // A line's figure (rowLine), or a sum or product of two (rowOperands
    // 3), with fixed decimals: its steps written in place where above lim[1]
    // and below lim[0] (below[] as figures, within 2^50).
    bool lineFixed = false;
    double lim[2] = {};
    Fig fig;  // hNum's value; hText's call in fig.a
  };
  struct Block;
  struct Row {
    std::vector<RowStep> steps;
    int end = 0, endLast = 0;  // where the last field leaves the text
    size_t most = 0;  // the most bytes a run of the row writes
    // The row as it is written when each value fits its width: the blanks
    // of every field and the plain text between them. A line copies it and
    // puts each value at the end of its field.
    std::string image;
    // Its steps read stored values and figures alone, so that the
    // document's lines, and the line a variable names, stay as they are
    // over the row: it finds that line's record once.
    bool oneLine = false;
    bool complect = false;  // it has a stored text that the complect switch lists otherwise
    // Its line's figures that read 0 for some kinds of document, or without
    // the right to see purchase prices.
    bool kinds = false, right = false;
    // The bytes of a line's record that its steps read (a line's own
    // values): those of the lines ahead are asked for while this one runs,
    // since a loop over the document goes from a line to the next, and the
    // records lie far apart.
    std::vector<uint16_t> reads;
    // The row's first steps as one loop takes them where the document
    // lists its lines and each value fits its field: a line's figure of
    // fixed decimals, a sum or product of two, a counter's figure, a
    // quantity, a stored text, each with what it needs laid out flat, so
    // that no step asks which of the kinds above it is. The first value
    // that does not fit, and every step after the last flat one, go the
    // general way below from that step on.
    struct Flat {
      enum Kind : uint8_t {
        // A line's figure, a sum or product of two, or of a variable and a
        // number, by the decimals their digits take (0, 2, 3, any other).
        kLine0, kLine2, kLine3, kLineN, kTwo0, kTwo2, kTwo3, kTwoN, kVars0, kVars2, kVars3, kVarsN,
        // A line's quantity of up to three decimals, told in whole numbers
        // from its 6-byte real; any other, through its double.
        kQuantity1, kQuantity2, kQuantity3, kQuantity, kText,
        // After the last: its counts are the row's whole.
        kEnd
      } kind = kLine0;
      OpCode sign = oAdd;
      int8_t dec = 0;
      // The bits of the row's zeros (below) that make its figures read 0.
      static constexpr uint8_t kNoGate = 63;
      uint8_t ga = kNoGate, gb = kNoGate;
      uint16_t a = 0, b = 0;  // where its figures lie in the record, or the text
      uint8_t max = 0;  // the text's most bytes
      uint32_t end = 0;  // where its field ends in the row's image
      int w = 0;
      double scale = 1, lim0 = 0, lim1 = 0;
      // The same limits as counts of steps: positive, negative.
      uint64_t below0 = 0, below1 = 0;
      // A counter's operands: each a variable's value, or the number where
      // it has none.
      const TVarRecord* xv = nullptr;
      const TVarRecord* yv = nullptr;
      double xn = 0, yn = 0;
      uint64_t below[2] = {}, wholeBelow[2] = {};  // a quantity's
      // The sums or products, the texts and the figures told in whole
      // numbers among the steps before it.
      uint16_t sumsBefore = 0, textsBefore = 0, wholeBefore = 0;
      bool toldWhole() const { return kind <= kLine3 || (kind >= kQuantity1 && kind <= kQuantity3); }
    };
    std::vector<Flat> flat;  // the steps, then one kEnd (none where the row is not oneLine)
    size_t flatSteps() const { return flat.empty() ? 0 : flat.size() - 1; }
    uint16_t flatSums = 0, flatTexts = 0, flatWhole = 0;  // the same among them all
    // The step whose record read comes first (its position shows a line
    // outside the document), -1 where no flat step reads the record.
    int firstRead = -1;
    // A line's figures that read 0 for some kinds of document or without
    // the right: the place each is told from, and its bit in zeros.
    struct Gate {
      LinePlace place;
      uint8_t bit;
    };
    std::vector<Gate> gates;
  };
  std::vector<Row> rows_;
  void FlatRow(Row& r);
  // What a flat pass wrote: sums and products worked out, texts copied,
  // figures put in place.
  struct FlatCounts {
    long long binaries = 0, made = 0, put = 0, whole = 0;
  };
  // The row's flat steps on the record rec from the first, the loop's
  // counter (where not null) taken at counterAt; the step it stopped at.
  template <int D>
  static bool PutFixed(char* row, const Row::Flat& f, double v);
  template <int D>
  static bool PutStored(char* row, const Row::Flat& f, const unsigned char* rec, uint64_t zeros);
  template <int D>
  static bool PutQuantity(char* row, const Row::Flat& f, const unsigned char* rec, uint64_t zeros, bool point);
  const Row::Flat* RunFlat(const Row::Flat* steps, char* row, const unsigned char* rec, uint64_t zeros, bool point,
                           const TVarRecord* counter, double counterAt);
  // What the flat steps up to the done-th wrote, told from the row's own
  // counts: a loop that writes its rows whole tells it once for them all.
  static FlatCounts CountsOf(const Row& r, size_t done) {
    FlatCounts c;
    const long long texts = r.flat[done].textsBefore;
    c.binaries = r.flat[done].sumsBefore, c.made = texts, c.put = (long long)done - texts;
    c.whole = r.flat[done].wholeBefore;
    return c;
  }
  // The row's zeros on a line, the right to see purchase prices told.
  static uint64_t ZerosOf(const Row& r, uint32_t kindBit, bool rightOk) {
    uint64_t zeros = 0;
    for (const Row::Gate& g : r.gates)
      zeros |= uint64_t((g.place.kinds && !(g.place.kinds & kindBit)) || (g.place.right && !rightOk)) << g.bit;
    return zeros;
  }
  // The rows of a loop over the document's lines from the one its counter
  // is at, where the row is flat whole and its block does nothing but count
  // the lines up to their number: each row written in turn with no walk
  // through the block, up to the first whose values do not all fit their
  // fields. The count of rows written.
  long long RowsInTurn(Out& out, const Row& r, const Block& b);
  long long rowsInTurn_ = 0;
  // The right the row that did not fit asked there, for its writing the
  // general way (-1: none): each row asks once.
  int rightAsked_ = -1;
  // The compiled row that starts with the field of plan f, compiled on the
  // first line that finds f's layout; nullptr where it is not compiled.
  Row* RowOf(FieldPlan& f) {
    if (!compile_ || f.row < 0) return nullptr;
    if (f.row == 0) f.row = CompileRow(f);
    return f.row > 0 ? &rows_[size_t(f.row - 1)] : nullptr;
  }
  int32_t CompileRow(FieldPlan& first);
  void RunRow(Out& out, const Row& r);
  struct BlockStep {
    enum How : uint8_t { bNum, bUntil, bStmt } how = bStmt;
    int32_t stmt = 0;
    Fig x, y;  // bNum's value, bUntil's two sides
  };
  struct Block {
    std::vector<BlockStep> steps;
    int close = 0;  // where its "}" is
    // Its steps are figures and a last ПОКА alone: running it compiles and
    // changes nothing of the template's, so a row it goes back to can run
    // again at once (WriteTemplate's loop).
    bool loopsBack = false;
    // Where a line's remainder from lineFrom ends (the line after it), as
    // the template's walk found it last.
    int lineFrom = -1, lineTo = -1;
  };
  std::vector<Block> blocks_;
  // The compiled block whose text starts at `at` (after its "{"); it is
  // compiled once its first statement is kept, tried again on the next
  // lines while a later one is not yet (a variable made on the first pass).
  Block* BlockAt(int at) {
    if (!compile_ || at >= end_) return nullptr;
    const int32_t k = stmtAt_[size_t(at)];
    if (!k) return nullptr;
    Stmt& s = stmts_[size_t(k - 1)];
    if (s.block <= 0 && s.block > -3) {
      const int32_t b = CompileBlock(at);
      s.block = b > 0 ? b : s.block - 1;
    }
    return s.block > 0 ? &blocks_[size_t(s.block - 1)] : nullptr;
  }
  int32_t CompileBlock(int at);
  // Whether the statement loop, at `at`, takes a kept "}" and leaves.
  bool ClosesBlock(int at) const {
    if (at >= end_ || stmtAt_[size_t(at)]) return false;
    const int32_t t = tokenAt_[size_t(at)];
    if (!t) return false;
    const Token& k = tokens_[size_t(t - 1)];
    return k.cls == kSign && k.code == 0 && k.sign == '}';
  }
  void RunBlock(const Block& b);
  // The template's text goes on at the line after a block's.
  int LineAfter(int at) const {
    while (at < end_ && p_[at] != '\n') ++at;
    return at < end_ ? at + 1 : at;
  }
  // The block whose text starts at `at`, then on to the next line; whether
  // it was one that loops back.
  bool RunBlockAt(int at) {
    Block* b = BlockAt(at);
    if (!b) {
      StatementLoop(true);
      pos_ = LineAfter(pos_);
      return false;
    }
    RunBlock(*b);
    if (pos_ != b->lineFrom) b->lineFrom = pos_, b->lineTo = LineAfter(pos_);
    pos_ = b->lineTo;
    return b->loopsBack;
  }
  const bool compile_ = g_compileRows.load(std::memory_order_relaxed);

  QByteArray buf_;
  const uint8_t* p_ = nullptr;
  int end_ = 0;
  int pos_ = 0, last_ = 0;
  int cls_ = 0, code_ = 0, fkind_ = 0;
  double num_ = 0;
  // The text of the token last read: text_ when it was read from the form,
  // else the kept token's own (a form's loops take their tokens from the
  // kept ones a million times; a copy of each text costs two locked
  // instructions).
  const QByteArray& text() const { return *tokText_; }
  // The text held where the kept tokens may move: a token read next leaves
  // the text as it was unless it has one of its own.
  void keepText() {
    if (tokText_ != &text_) text_ = *tokText_, tokText_ = &text_;
  }
  QByteArray text_;
  const QByteArray* tokText_ = &text_;
  QByteArray expanded_;  // a name with its index written out
  char sign_ = 0;
  bool muted_ = false;

  // The token read at a place of the text, with what reading it set: a
  // form's loops go over the same text once a line, so each place is read
  // once and its token taken from here again.
  struct Token {
    int to;
    int cls, code, fkind;
    char sign;
    bool hasText, hasNum, hasKind;  // the fields that token sets
    double num;
    QByteArray text;
    TVarRecord* var = nullptr;  // a name without an index: its variable, once found
    int32_t prog[3] = {kUntried, kUntried, kUntried};  // by Entry: the kept steps from here
  };
  static constexpr int32_t kUntried = -1, kWalked = -2;
  std::vector<Program> progs_;
  Program* rec_ = nullptr;  // the steps being recorded
  std::vector<double> nums_;
  std::vector<QByteArray> strs_;
  std::vector<TBlankArgs> args_;
  long long walks_ = 0, evaluations_ = 0, calls_ = 0, statementWalks_ = 0, binaries_ = 0, recordsFound_ = 0;
  long long stepsAlone_ = 0, compiled_ = 0, inPlace_ = 0, loopsRun_ = 0, onePass_ = 0, toldWhole_ = 0;
  long long errors_ = 0;  // errors met, told or muted
  std::vector<int32_t> stmtAt_;  // by place: 1 + the kept statement's index, 0 none
  std::vector<Stmt> stmts_;
  TBlankArgs one_;  // a one-figure call's: the rest stay 0 and the null text
  size_t argsTop_ = 0;
  int curTok_ = -1;  // the kept token last taken, -1 for one read afresh
  std::vector<int32_t> tokenAt_;  // by place: 1 + the token's index, 0 none
  std::vector<Token> tokens_;

  TVarTable vars_;
  int forLevel_ = 0;
  ForFrame forStack_[kLevels];
  int repLevel_ = 0;
  int repStack_[kLevels] = {};
  int ifLevel_ = 0;
  bool ifStack_[kLevels] = {};
  // Asked once, not at each of a form's thousands of calls.
  const TBlankContext& ctx_ = BlankContext();
  Globals& globals_ = globals();  // the one set of options, read where they are
  RunShared& shared_ = runShared();
};

Interpreter* g_current = nullptr;

void Interpreter::BlankError(int code) {
  ++errors_;
  if (rec_) rec_->failed = true;
  if (muted_) return;
  MsgRequest r;
  r.caption = QString::fromUtf8(errorText(code)) + QStringLiteral(" / ") + QString::number(code) + QStringLiteral(" /");
  r.text = cp::fromCp1251(buf_.constData() + std::min(pos_, end_), end_ - std::min(pos_, end_));
  r.buttons = MsgButtons::Ok;
  ShowMessage(r);
}

void Interpreter::ReadNextToken() {
  keepText();
  if (pos_ >= end_) {
    ReadToken();
    return;
  }
  const int from = pos_;
  if (!ReadToken()) return;
  Token k{pos_, cls_, code_, fkind_, sign_, false, false, false, num_, text_};
  k.hasKind = cls_ == kFunc;
  k.hasNum = cls_ == kNumber;
  k.hasText = cls_ == kString || cls_ == kVarName || cls_ == kKeyword || cls_ == kFunc || cls_ == kCommand;
  tokens_.push_back(std::move(k));
  tokenAt_[size_t(from)] = int32_t(tokens_.size());
  curTok_ = int(tokens_.size()) - 1;
}

bool Interpreter::ReadToken() {
  while (pos_ < end_ && isBlank(p_[pos_])) ++pos_;
  code_ = 0;
  sign_ = 0;
  if (pos_ >= end_) {
    cls_ = kSign;
    code_ = kEndCode;
    return true;
  }
  const uint8_t c = p_[pos_];
  if (c == '/' && at(pos_ + 1) == '/') {
    while (pos_ < end_ && p_[pos_] != '\n') ++pos_;
    cls_ = kEmpty;
    return true;
  }
  if (isSignChar(c)) {
    cls_ = kSign;
    sign_ = static_cast<char>(c);
    ++pos_;
    return true;
  }
  if (c == '"') {
    const int start = ++pos_;
    while (pos_ < end_ && p_[pos_] != '"' && p_[pos_] != '\r' && p_[pos_] != '\n') ++pos_;
    text_ = buf_.mid(start, std::min(pos_ - start, 255));
    cls_ = kString;
    bool ok = true;
    if (pos_ < end_) {
      if (p_[pos_] != '"') BlankError(2), ok = false;
      ++pos_;  // the closing quote, or the line end the string ran into
    }
    return ok;
  }
  if ((c >= '0' && c <= '9') || c == '.') {
    const int start = pos_;
    int points = 0;
    while (pos_ < end_ && ((p_[pos_] >= '0' && p_[pos_] <= '9') || p_[pos_] == '.')) {
      if (p_[pos_] == '.') ++points;
      ++pos_;
    }
    bool ok = points <= 1;
    double v = 0;
    if (ok) v = buf_.mid(start, pos_ - start).toDouble(&ok);
    if (!ok) {
      v = 0;
      BlankError(1);
    }
    cls_ = kNumber;
    num_ = store48(v);
    return ok;
  }
  if (isLetter(c)) {
    const int start = pos_;
    while (pos_ < end_ && !isBlank(p_[pos_]) && !isSignChar(p_[pos_])) ++pos_;
    text_ = buf_.mid(start, std::min(pos_ - start, 255));
    const QByteArray up = upper1251(text_);
    const Dicts& d = dicts();
    int32_t v = 0;
    if (d.keywords.Member(up, v)) {
      cls_ = kKeyword;
      code_ = v;
    } else if (d.functions.Member(up, v)) {
      cls_ = kFunc;
      code_ = v & 0xFFFF;
      fkind_ = v >> 16;
    } else if (d.commands.Member(up, v)) {
      cls_ = kCommand;
      code_ = v;
    } else {
      cls_ = kVarName;
    }
    return true;
  }
  ++pos_;
  cls_ = kEmpty;
  return true;
}

bool Interpreter::SeekBegin() {
  for (;;) {
    NextToken();
    if (isKeyword(kwBegin)) return true;
    if (atEnd()) {
      BlankError(7);
      return false;
    }
  }
}

void Interpreter::RunProgram() {
  pos_ = 0;
  if (!SeekBegin()) return;
  StatementLoop(false);
}

void Interpreter::StatementLoop(bool block) {
  for (;;) {
    const int at = pos_;
    if (const int32_t kept = at < end_ ? stmtAt_[size_t(at)] : 0) {
      const Stmt& s = stmts_[size_t(kept - 1)];
      ++stepsAlone_;
      RunStmt(s);
      continue;
    }
    NextToken();
    if (atEnd()) {
      BlankError(8);
      return;
    }
    switch (cls_) {
      case kVarName:
        UngetToken();
        ExecAssign(at);
        break;
      case kKeyword:
        switch (code_) {
          case kwIf: ExecIf(at); break;
          case kwElse: ExecElse(); break;
          case kwEndIf: ExecEndIf(); break;
          case kwFor: ExecFor(); break;
          case kwEndFor: ExecEndFor(); break;
          case kwRepeat: ExecRepeat(); break;
          case kwUntil: ExecUntil(at); break;
          case kwEnd:
            if (!block) return;
            break;
          default: break;
        }
        break;
      case kCommand:
        UngetToken();
        ExecCommand();
        break;
      case kSign:
        if (block && sign_ == '}') return;
        break;
      default:
        break;
    }
  }
}

void Interpreter::Expect(char sign, int error) {
  NextToken();
  if (!isSign(sign)) {
    BlankError(error);
    UngetToken();  // the missing sign is taken as written
  }
}

const QByteArray& Interpreter::ExpandVarIndex(const QByteArray& name, bool report) {
  const void* at = name.isEmpty() ? nullptr : std::memchr(name.constData(), '!', size_t(name.size()));
  if (!at) return name;
  const qsizetype bang = static_cast<const char*>(at) - name.constData();
  uint8_t kind = 0;
  TVarRecord* idx = FindVar(name.mid(bang + 1), kind);
  qint64 n = 0;
  if (idx && kind == 1) n = std::llround(idx->RVar);
  else if (report) BlankError(17);
  expanded_ = name.left(bang) + QByteArray::number(n);
  return expanded_;
}

void Interpreter::ExecAssign(int at) {
  ++statementWalks_;
  const long long errors = errors_;
  NextToken();
  uint8_t kind = 0;
  // A kept name finds its variable once; the name itself is needed only to
  // make a new one.
  TVarRecord* v = TokenVar(true, kind);
  const bool keptName = v && curTok_ >= 0 && tokens_[size_t(curTok_)].var == v;
  const QByteArray name = v ? QByteArray() : ExpandVarIndex(text(), false);
  Expect('=', 9);
  if (v) {
    NextToken();
    const int t = curTok_;
    const Entry e = kind == 1 ? eNum : eStr;
    TBlankArg a;
    Eval(e, a, false);
    UngetToken();
    if (kind == 1) v->RVar = a.num;
    else v->SVar = std::move(a.str);
    const int32_t slot = t >= 0 ? tokens_[size_t(t)].prog[e] : -1;
    if (keptName && slot >= 0 && errors_ == errors) {
      Stmt s;
      s.var = v, s.varKind = kind, s.a = slot;
      s.end = pos_, s.endLast = last_;
      Keep(at, s);
    }
    return;
  }
  NextToken();
  TBlankArg a;
  const int k = TypedValue(a);
  if (k == 0) {
    // An unknown name first: nothing is created and nothing reported; the
    // expression is passed over.
    muted_ = true;
    NextToken();
    NumExpr();
    muted_ = false;
    UngetToken();
    return;
  }
  UngetToken();
  TVarRecord* r = vars_.InsNew(name, static_cast<uint8_t>(k));
  if (k == 1) r->RVar = a.num;
  else r->SVar = a.str;
}

void Interpreter::ExecFor() {
  if (forLevel_ >= kLevels) {
    BlankError(11);
    return;
  }
  Expect('(', 12);
  NextToken();
  if (cls_ != kVarName) {
    BlankError(13);
    UngetToken();
    return;
  }
  uint8_t kind = 0;
  TVarRecord* v = FindVar(text(), kind);
  if (!v) v = vars_.InsNew(text(), 1);
  Expect('=', 14);
  NextToken();
  v->RVar = NumExpr();
  if (!isSign(',')) BlankError(15);
  else NextToken();
  const double endValue = NumExpr();
  const int restart = last_;
  if (!isSign(')')) {
    BlankError(16);
    UngetToken();
  }
  forStack_[forLevel_++] = ForFrame{v, endValue, restart};
  if (v->RVar > endValue) {
    // The body is passed over up to the first КОНЕЦ_ЦИКЛА, and the loop's
    // level closes with it so an outer loop keeps its own.
    for (;;) {
      NextToken();
      if (atEnd()) break;
      if (isKeyword(kwEndFor)) break;
    }
    --forLevel_;
  }
}

void Interpreter::ExecEndFor() {
  if (forLevel_ == 0) return;
  ForFrame& f = forStack_[forLevel_ - 1];
  if (f.var->RVar < f.end) {
    f.var->RVar = store48(f.var->RVar + 1);
    pos_ = f.restart;
    NextToken();  // the ")" of the loop's head
    return;
  }
  --forLevel_;
  NextToken();  // passed over, as a rule the ";" after КОНЕЦ_ЦИКЛА
  if (atEnd()) UngetToken();
}

void Interpreter::ExecRepeat() {
  if (repLevel_ >= kLevels) {
    BlankError(11);
    return;
  }
  repStack_[repLevel_++] = pos_;
}

void Interpreter::ExecUntil(int at) {
  ++statementWalks_;
  const long long errors = errors_;
  NextToken();  // any token, passed over
  if (atEnd()) {
    UngetToken();
    return;
  }
  const bool r = KeptComparison(at, kwUntil, errors);
  if (repLevel_ == 0) {
    BlankError(18);
    return;
  }
  if (r) pos_ = repStack_[repLevel_ - 1];
  else --repLevel_;
}

bool Interpreter::BracketedComparison(Stmt* s) {
  Expect('(', 12);
  NextToken();
  const bool r = Comparison(s);
  if (!isSign(')')) {
    BlankError(16);
    UngetToken();
  }
  return r;
}

bool Interpreter::Comparison(Stmt* s) {
  const int ta = curTok_;
  const double a = NumExpr();
  const int32_t pa = ta >= 0 ? tokens_[size_t(ta)].prog[eNum] : -1;
  auto isCmp = [this] { return isSign('<') || isSign('=') || isSign('>'); };
  char op1 = 0, op2 = 0;
  if (isCmp()) op1 = sign_;
  else BlankError(18);
  NextToken();
  if (isCmp()) {
    op2 = sign_;
    NextToken();
  }
  const int tb = curTok_;
  const double b = NumExpr();
  if (s) {
    const int32_t pb = tb >= 0 ? tokens_[size_t(tb)].prog[eNum] : -1;
    s->a = pa >= 0 && pb >= 0 ? pa : -1;
    s->b = pb, s->op1 = op1, s->op2 = op2;
  }
  return compared(a, b, op1, op2);
}

bool Interpreter::SkipCondition(bool stopAtElse) {
  int nest = 0;
  for (;;) {
    NextToken();
    if (atEnd()) {
      UngetToken();
      return false;
    }
    if (cls_ != kKeyword) continue;
    if (code_ == kwIf) ++nest;
    else if (code_ == kwEndIf) {
      if (nest == 0) return false;
      --nest;
    } else if (code_ == kwElse && nest == 0 && stopAtElse) {
      return true;
    }
  }
}

void Interpreter::ExecIf(int at) {
  if (ifLevel_ >= kLevels) {
    BlankError(17);
    return;
  }
  ++statementWalks_;
  const long long errors = errors_;
  const bool r = KeptComparison(at, kwIf, errors);
  ifStack_[ifLevel_++] = r;
  if (r) return;
  // False: on to this condition's ИНАЧЕ, whose branch runs with the level
  // still open (its КОНЕЦ_ЕСЛИ closes it), or to its КОНЕЦ_ЕСЛИ.
  if (!SkipCondition(true)) --ifLevel_;
}

void Interpreter::ExecElse() {
  if (ifLevel_ == 0) return;
  if (!ifStack_[ifLevel_ - 1]) return;
  SkipCondition(false);
  --ifLevel_;
}

bool Interpreter::Compare(const Stmt& s) {
  evaluations_ += 2;
  const double x = Figure(progs_[size_t(s.a)]);
  const double y = Figure(progs_[size_t(s.b)]);
  return compared(x, y, s.op1, s.op2);
}

void Interpreter::RunStmt(const Stmt& s) {
  if (!s.keyword) {
    ++evaluations_;
    if (s.varKind == 1) {
      s.var->RVar = Figure(progs_[size_t(s.a)]);
    } else {
      TBlankArg a;
      Run(progs_[size_t(s.a)], a, false);
      s.var->SVar = std::move(a.str);
    }
    pos_ = s.end, last_ = s.endLast;
    return;
  }
  if (s.keyword == kwIf) {
    if (ifLevel_ >= kLevels) {
      // As the walk tells it, from after the keyword.
      last_ = pos_;
      pos_ = tokens_[size_t(tokenAt_[size_t(pos_)] - 1)].to;
      BlankError(17);
      return;
    }
    const bool r = Compare(s);
    pos_ = s.end, last_ = s.endLast;
    ifStack_[ifLevel_++] = r;
    if (!r && !SkipCondition(true)) --ifLevel_;
    return;
  }
  const bool r = Compare(s);
  pos_ = s.end, last_ = s.endLast;
  if (repLevel_ == 0) {
    BlankError(18);
    return;
  }
  if (r) pos_ = repStack_[repLevel_ - 1];
  else --repLevel_;
}

void Interpreter::ExecCommand() {
  NextToken();
  const int code = code_;
  // A command is written with its arguments in brackets or alone
  // ("ПОКАЗАТЬ_EXCEL;"); the token after it is left for the statement loop.
  NextToken();
  const bool bracket = isSign('(');
  UngetToken();
  TBlankArgs args;
  if (bracket) {
    args = CallArgs();
  } else {
    runShared().argError = false;
    NextToken();
  }
  if (code >= 101 && code <= 105) BlankDocCommand(code);
  else if (code >= 20 && code <= 62) BlankFileCommand(code, args);
  UngetToken();
}

int Interpreter::Eval(Entry e, TBlankArg& out, bool settle) {
  ++evaluations_;
  if (rec_ || muted_ || curTok_ < 0) return Walk(e, out);
  const int tok = curTok_;
  const int32_t slot = tokens_[size_t(tok)].prog[e];
  if (slot >= 0) {
    const Program& p = progs_[size_t(slot)];
    Run(p, out, settle);
    return p.kind;
  }
  if (slot == kWalked) return Walk(e, out);
  Program p;
  rec_ = &p;
  struct Off {
    Program*& r;
    ~Off() { r = nullptr; }
  } off{rec_};
  const int kind = Walk(e, out);
  rec_ = nullptr;
  const bool keep = !p.failed && kind != 0;
  if (keep) Fuse(p.ops);
  p.kind = kind;
  p.binary = kind == kNum && p.ops.size() == 3 && operand(p.ops[0]) && operand(p.ops[1]) &&
             (p.ops[2].op == oAdd || p.ops[2].op == oSub || p.ops[2].op == oMul);
  p.endLast = last_;
  tokens_[size_t(tok)].prog[e] = keep ? int32_t(progs_.size()) : kWalked;
  if (keep) progs_.push_back(std::move(p));
  return kind;
}

int Interpreter::Walk(Entry e, TBlankArg& out) {
  ++walks_;
  switch (e) {
    case eTyped: return TypedWalk(out);
    case eNum: out.num = NumWalk(); return kNum;
    case eStr: out.str = StrWalk(); return kStr;
  }
  return 0;
}

void Interpreter::Fuse(std::vector<Op>& ops) {
  size_t to = 0;
  for (size_t i = 0; i < ops.size(); ++i) {
    if (i + 3 < ops.size() && ops[i].op == oArgs && (ops[i + 1].op == oVar || ops[i + 1].op == oNum) &&
        ops[i + 2].op == oArg && ops[i + 2].index == 0 && ops[i + 2].kind == kNum &&
        (ops[i + 3].op == oCallNum || ops[i + 3].op == oCallStr)) {
      Op o = std::move(ops[i + 3]);
      o.op = o.op == oCallNum ? oCall1Num : oCall1Str;
      o.var = ops[i + 1].op == oVar ? ops[i + 1].var : nullptr;
      o.num = ops[i + 1].num;
      ops[to++] = std::move(o);
      i += 3;
      continue;
    }
    if (to != i) ops[to] = std::move(ops[i]);
    ++to;
  }
  ops.resize(to);
}

// A call's value, as Factor gives it.
double Interpreter::CallNumValue(const Op& o, const TBlankArgs& a) {
  double r = 0;
  if (o.kind == kNum && !shared_.argError) {
    pos_ = o.pos;
    // A line's stored figure read from its record; any other value (or a
    // document without invoice lines) through the evaluators.
    if (o.code == kLineCountCode) {
      // КОЛ_СТР, the ПОКА of most forms' loops: the document's count of
      // lines, whatever its arguments, as its evaluator gives it (the one
      // place it is worked out).
      r = ctx_.LineCount();
    } else if (!o.stored || !lineFigureAt(ctx_, o.stored, a[0].num, r)) {
      ++calls_;
      r = BlankNumFunc(o.code, a);
    }
    r = store48(r);
  }
  return r;
}

void Interpreter::CallStr(const Op& o, const TBlankArgs& a) {
  QByteArray r;
  if (!shared_.argError) {
    if (o.kind == kStr) {
      pos_ = o.pos;
      BlankStrFunc(o.code, a, r);
    } else {
      r = QByteArray(1, '\0');
    }
  }
  if (r.size() > 255) r.truncate(255);
  strs_.push_back(std::move(r));
}

void Interpreter::Run(const Program& p, TBlankArg& out, bool settle) {
  auto num = [this] {
    const double v = nums_.back();
    nums_.pop_back();
    return v;
  };
  for (const Op& o : p.ops) {
    switch (o.op) {
      case oNum: nums_.push_back(o.num); break;
      case oVar: nums_.push_back(o.var->RVar); break;
      case oStr: strs_.push_back(o.str); break;
      case oSVar: strs_.push_back(o.var->SVar); break;
      case oNeg: nums_.back() = -nums_.back(); break;
      case oAdd: { const double t = num(); nums_.back() = store48(nums_.back() + t); break; }
      case oSub: { const double t = num(); nums_.back() = store48(nums_.back() - t); break; }
      case oMul: { const double f = num(); nums_.back() = store48(nums_.back() * f); break; }
      case oDiv: {
        const double f = num();
        if (f == 0) {
          pos_ = o.pos;
          BlankError(100);
        } else {
          nums_.back() = store48(nums_.back() / f);
        }
        break;
      }
      case oArgs:
        // 0 and the null text, as a call's arguments start.
        if (argsTop_ == args_.size()) {
          args_.emplace_back();
        } else {
          for (TBlankArg& a : args_[argsTop_]) {
            a.num = 0;
            if (!a.str.isNull()) a.str = QByteArray();
          }
        }
        ++argsTop_;
        runShared().argError = false;
        break;
      case oArg: {
        TBlankArg& a = args_[argsTop_ - 1][o.index];
        if (o.kind == kNum) a.num = num();
        else a.str = std::move(strs_.back()), strs_.pop_back();
        break;
      }
      case oCallNum: CallNum(o, args_[--argsTop_]); break;
      case oCallStr: CallStr(o, args_[--argsTop_]); break;
      case oCall1Num:
      case oCall1Str: Call1(o); break;
      case oConcat: {
        QByteArray t = std::move(strs_.back());
        strs_.pop_back();
        QByteArray& s = strs_.back();
        s += t;
        if (s.size() > 255) s.truncate(255);
        break;
      }
    }
  }
  if (p.kind == kNum) out.num = num();
  else out.str = std::move(strs_.back()), strs_.pop_back();
  // On the token after the expression, as the walk leaves it.
  pos_ = last_ = p.endLast;
  if (settle) NextToken();
}

double Interpreter::NumWalk() {
  double v = Term();
  while (isSign('+') || isSign('-')) {
    const char op = sign_;
    NextToken();
    const double t = Term();
    v = store48(op == '+' ? v + t : v - t);
    Rec(op == '+' ? oAdd : oSub);
  }
  return v;
}

double Interpreter::Term() {
  double v = Signed();
  while (isSign('*') || isSign('/')) {
    const char op = sign_;
    NextToken();
    const double f = Signed();
    if (op == '*') v = store48(v * f);
    else if (f == 0) ValueError(100);
    else v = store48(v / f);
    Rec(op == '*' ? oMul : oDiv, 0, 0, 0, pos_);
  }
  return v;
}

double Interpreter::Signed() {
  bool neg = false;
  if (isSign('+') || isSign('-')) {
    neg = sign_ == '-';
    NextToken();
  }
  const double v = Factor();
  if (neg) Rec(oNeg);
  return neg ? -v : v;
}

double Interpreter::Factor() {
  switch (cls_) {
    case kFunc: {
      const int code = code_, kind = fkind_;
      const TBlankArgs a = CallArgs();
      Rec(oCallNum, kind, 0, code, pos_);
      if (rec_ && kind == kNum) rec_->ops.back().stored = BlankLineFigurePlace(code);
      if (kind != kNum || runShared().argError) return 0;
      return store48(BlankNumFunc(code, a));
    }
    case kVarName: {
      uint8_t kind = 0;
      TVarRecord* v = TokenVar(true, kind);
      double r = 0;
      if (v && kind == 1) r = v->RVar, Rec(oVar, 0, 0, 0, 0, 0, v);
      else BlankError(10);
      NextToken();
      return r;
    }
    case kNumber: {
      const double r = num_;
      Rec(oNum, 0, 0, 0, 0, r);
      NextToken();
      return r;
    }
    default:
      break;
  }
  if (isSign('(')) {
    NextToken();
    const double v = NumExpr();
    if (!isSign(')')) BlankError(6);
    else NextToken();
    return v;
  }
  BlankError(4);
  return 0;
}

QByteArray Interpreter::StrWalk() {
  QByteArray s = StrTerm();
  while (isSign('+')) {
    NextToken();
    s += StrTerm();
    if (s.size() > 255) s.truncate(255);
    Rec(oConcat);
  }
  return s;
}

QByteArray Interpreter::StrTerm() {
  switch (cls_) {
    case kFunc: {
      const int code = code_, kind = fkind_;
      const TBlankArgs a = CallArgs();
      Rec(oCallStr, kind, 0, code, pos_);
      if (rec_ && kind == kStr) rec_->ops.back().stored = BlankLineTextPlace(code);
      QByteArray r;
      if (runShared().argError) return r;
      if (kind == kStr) BlankStrFunc(code, a, r);
      else r = QByteArray(1, '\0');
      return r.left(255);
    }
    case kString: {
      QByteArray r = text();
      Rec(oStr, 0, 0, 0, 0, 0, nullptr, r);
      NextToken();
      return r;
    }
    case kVarName: {
      uint8_t kind = 0;
      TVarRecord* v = TokenVar(true, kind);
      QByteArray r(1, '\0');
      if (v && kind == 2) r = v->SVar, Rec(oSVar, 0, 0, 0, 0, 0, v);
      else BlankError(10);
      NextToken();
      return r;
    }
    default:
      BlankError(4);
      return {};
  }
}

int Interpreter::TypedWalk(TBlankArg& out) {
  const int start = last_;
  int kind = 0;
  // The first operand decides; the search ends with the text.
  for (;;) {
    if (cls_ == kVarName) {
      uint8_t k = 0;
      kind = TokenVar(false, k) ? k : 0;
      break;
    }
    if (cls_ == kNumber) {
      kind = kNum;
      break;
    }
    if (cls_ == kString) {
      kind = kStr;
      break;
    }
    if (cls_ == kFunc) {
      kind = fkind_;
      break;
    }
    if (atEnd()) break;
    NextToken();
  }
  pos_ = start;
  NextToken();
  if (kind == kNum) out.num = NumWalk();
  else if (kind == kStr) out.str = StrWalk();
  else pos_ = start;
  return kind;
}

TBlankArgs Interpreter::CallArgs() {
  TBlankArgs args;  // 0 and the empty string
  runShared().argError = false;
  Rec(oArgs);
  NextToken();  // as a rule "(", not checked
  for (int i = 0;; ++i) {
    NextToken();
    TBlankArg a;
    const int kind = TypedValue(a);
    if (kind == 0) {
      if (rec_) rec_->failed = true;
      NextToken();
      a.num = NumExpr();  // reports the unknown name
    }
    if (i < 6) Rec(oArg, kind, i);
    if (i < 6) args[static_cast<size_t>(i)] = a;
    else if (!runShared().argError) {
      runShared().argError = true;
      BlankError(106);
    }
    if (isSign(',')) continue;
    if (isSign(')')) NextToken();
    else BlankError(106);
    break;
  }
  return args;
}

double Interpreter::ConstNext(bool& plan) {
  NextToken();
  const int t = curTok_;
  TBlankArg a;
  Eval(eNum, a, false);
  UngetToken();
  const int32_t slot = plan && t >= 0 ? tokens_[size_t(t)].prog[eNum] : -1;
  plan = slot >= 0;
  // Figures and their arithmetic alone (a division may report an error).
  if (plan)
    for (const Op& o : progs_[size_t(slot)].ops)
      if (o.op != oNum && o.op != oNeg && o.op != oAdd && o.op != oSub && o.op != oMul) plan = false;
  return a.num;
}

constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

QByteArrayView Interpreter::GeneralFigureText(char (&b)[kFigureRoom], double v, int dec, int width) {
  if (dec >= 0) return made_ = fixedText(v, std::min(dec, 255));
  g_generalFigures.fetch_add(1, std::memory_order_relaxed);
  char16_t u[kFigureRoom];
  const int n = KolZeroInto(u, width, std::min(-dec, 255), u"0", v);
  // Figures, blanks, sign and an ASCII point: the same bytes in Windows-1251.
  bool ascii = n >= 0;
  for (int i = 0; ascii && i < n; ++i) ascii = u[i] < 0x80, b[i] = char(u[i]);
  if (ascii) return QByteArrayView(b, n);
  return made_ = cp::toCp1251(FmtKolType(width, std::min(-dec, 255), QStringLiteral("f"), v));
}

void Interpreter::WriteField(Out& out) {
  g_fieldLayouts.fetch_add(1, std::memory_order_relaxed);
  const int hash = pos_;
  // The value in the run's own room (a text from before let go), not made
  // and freed again for each of a form's thousands of fields.
  TBlankArg& a = field_;
  a.num = 0;
  if (!a.str.isNull()) a.str = QByteArray();
  std::string_view stored;  // a stored text's bytes, where a is not made
  int kind = 0, dec = 0, width = 0;
  bool widthGiven = false, decGiven = false;
  FieldPlan* plan = nullptr;
  if (const int32_t known = fieldAt_[size_t(hash)]) {
    const FieldPlan& f = plans_[size_t(known - 1)];
    plan = &plans_[size_t(known - 1)];
    const Program& p = progs_[size_t(f.value)];
    ++evaluations_;
    // A line's stored text goes out from where it lies, as the step would
    // have copied it (an empty one, or another list, through the step).
    if (f.storedText && StoredText(p.ops[0], stored)) {
      pos_ = last_ = p.endLast;
    } else if (f.oneCall) {
      // The step alone, without the walk over a list of one.
      Call1(p.ops[0]);
      a.num = nums_.back();
      nums_.pop_back();
      pos_ = last_ = p.endLast;
    } else {
      Run(p, a, false);
    }
    kind = p.kind;
    pos_ = f.end;
    widthGiven = f.widthGiven, decGiven = f.decGiven;
    width = f.width, dec = f.dec;
  } else {
    ++pos_;
    NextToken();
    const int t = curTok_;
    kind = Eval(eTyped, a, false);
    if (kind != 0) UngetToken();
    FieldPlan f;
    bool plan = t >= 0 && tokens_[size_t(t)].prog[eTyped] >= 0;
    if (plan) f.value = tokens_[size_t(t)].prog[eTyped];
    if (at(pos_) == ':') {
      ++pos_;
      widthGiven = true;
      width = whole(ConstNext(plan));
      if (at(pos_) == ':') {
        ++pos_;
        decGiven = true;
        dec = whole(ConstNext(plan));
      }
    }
    if (plan) {
      const std::vector<Op>& ops = progs_[size_t(f.value)].ops;
      f.storedText = kind == kStr && ops.size() == 1 && ops[0].op == oCall1Str && ops[0].stored;
      f.oneCall = kind == kNum && ops.size() == 1 && ops[0].op == oCall1Num;
      f.end = pos_;
      f.widthGiven = widthGiven, f.decGiven = decGiven;
      f.width = width, f.dec = dec;
      plans_.push_back(f);
      fieldAt_[size_t(hash)] = int32_t(plans_.size());
      plan = &plans_.back();
    }
  }
  if (kind == kNum && !decGiven) dec = IsWholeNumber(a.num) ? 0 : 2;
  if (!widthGiven && kind == kNum) {
    char b[32];
    const char* at = fixedBefore(b + sizeof b, a.num, dec);
    width = at ? int(b + sizeof b - at) : int(fixedText(a.num, dec).size());
  } else if (!widthGiven) {
    width = static_cast<int>(stored.data() ? stored.size() : size_t(a.str.size()));
  }
  width = std::clamp(width, 0, 255);
  char b[kFigureRoom];
  QByteArrayView text;
  if (kind == kNum) {
    text = FigureText(b, a.num, dec, width);
  } else if (stored.data()) {
    text = QByteArrayView(stored.data(), qsizetype(stored.size()));
  } else {
    text = a.str;
  }
  // The template keeps its columns: a narrower value is filled up, a wider
  // one takes the blanks that follow the field. Blanks first, sixteen at a
  // time over the whole field (into the output's spare room), the text on them.
  const int source = pos_ - hash;
  const qsizetype lead = std::max<qsizetype>(width - text.size(), 0), trail = std::max(source - width, 0);
  const size_t all = size_t(lead + text.size() + trail);
  char* d = out.room(all);
  for (size_t j = 0; j < all; j += 16) std::memcpy(d + j, kBlanks, 16);
  CopyShortBytes(d + lead, text.data(), size_t(text.size()));
  // Once its layout is known (below), WriteKnown writes it.
  for (int n = width - source; n > 0 && at(pos_) == ' '; --n) ++pos_;
  // A field of a given width passes over the same blanks on every line, and
  // the same plain text follows.
  if (plan && plan->widthGiven) {
    plan->after = pos_;
    plan->plainEnd = PlainEnd(pos_);
    plan->blanksAfter = true;
    for (int k = plan->after; k < plan->plainEnd; ++k) plan->blanksAfter = plan->blanksAfter && p_[k] == ' ';
    plan->w = std::clamp(plan->width, 0, 255);
    plan->rest = size_t(std::max(plan->end - hash - plan->w, 0)) +
                 (plan->blanksAfter ? size_t(plan->plainEnd - plan->after) : 0);
  }
}

void Interpreter::WriteOne(Out& out, FieldPlan& f) {
  ++stepsAlone_;
  const Program& p = progs_[size_t(f.value)];
  ++evaluations_;
  const int kind = p.kind;
  char b[kFigureRoom];
  QByteArrayView text;
  if (f.oneCall) {
    // A figure of one call: most of a row's fields.
    const double v = Call1Value(p.ops[0]);
    pos_ = last_ = p.endLast;
    const int dec = f.decGiven ? f.dec : IsWholeNumber(v) ? 0 : 2;
    text = FigureText(b, v, dec, f.w);
  } else {
    TBlankArg& a = field_;
    a.num = 0;
    if (!a.str.isNull()) a.str = QByteArray();
    std::string_view stored;
    if (f.storedText && StoredText(p.ops[0], stored)) {
      pos_ = last_ = p.endLast;
      text = QByteArrayView(stored.data(), qsizetype(stored.size()));
    } else if (p.binary) {
      const double v = Binary(p);
      pos_ = last_ = p.endLast;
      const int dec = f.decGiven ? f.dec : IsWholeNumber(v) ? 0 : 2;
      text = FigureText(b, v, dec, f.w);
    } else {
      Run(p, a, false);
      if (kind == kNum) {
        const int dec = f.decGiven ? f.dec : IsWholeNumber(a.num) ? 0 : 2;
        text = FigureText(b, a.num, dec, f.w);
      } else {
        text = a.str;
      }
    }
  }
  // As WriteField lays it: blanks sixteen at a time over the whole field
  // and the blanks after it, the text on them.
  const qsizetype lead = std::max<qsizetype>(f.w - text.size(), 0);
  const size_t all = size_t(lead + text.size()) + f.rest;
  char* d = out.room(all);
  for (size_t j = 0; j < all; j += 16) std::memcpy(d + j, kBlanks, 16);
  CopyShortBytes(d + lead, text.data(), size_t(text.size()));
  if (!f.blanksAfter) out.append(reinterpret_cast<const char*>(p_) + f.after, size_t(f.plainEnd - f.after));
  pos_ = f.plainEnd;
}

Interpreter::Fig Interpreter::FigOf(int32_t prog) const {
  Fig f;
  f.prog = prog;
  const Program& p = progs_[size_t(prog)];
  if (p.kind != kNum) return f;
  // As Figure takes them: one variable, number or call alone, then two
  // operands and a sign, else the steps.
  if (p.ops.size() == 1) {
    const Op& o = p.ops[0];
    if (o.op == oVar) f.k = Fig::fVar, f.a = o;
    else if (o.op == oNum) f.k = Fig::fNum, f.a = o;
    else if (o.op == oCall1Num && o.kind == kNum && o.stored) f.k = Fig::fStored, f.a = o;
    else if (o.op == oCall1Num && o.kind == kNum && o.code == kLineCountCode) f.k = Fig::fLines, f.a = o;
    else if (o.op == oCall1Num) f.k = Fig::fCall1, f.a = o;
  } else if (p.binary) {
    f.k = Fig::fBinary;
    f.a = p.ops[0], f.b = p.ops[1];
    f.sign = p.ops[2].op;
  }
  return f;
}

// More bytes than a figure's text takes: a double's whole digits, a sign, a
// point and 255 decimals.
constexpr size_t kMostFigure = 1024;

int32_t Interpreter::CompileRow(FieldPlan& first) {
  Row r;
  for (FieldPlan* f = &first; f;) {
    const Program& p = progs_[size_t(f->value)];
    RowStep st;
    st.plan = int32_t(f - plans_.data());
    st.decGiven = f->decGiven, st.dec = f->dec, st.w = f->w, st.rest = f->rest;
    if (!f->blanksAfter) st.tail = reinterpret_cast<const char*>(p_) + f->after, st.tailSize = size_t(f->plainEnd - f->after);
    size_t most = 0;
    if (f->storedText) {
      st.how = RowStep::hText;
      st.fig.a = p.ops[0];
      most = 255;
    } else if (p.kind == kNum) {
      st.fig = FigOf(f->value);
      st.how = RowStep::hNum;
      most = kMostFigure;
    }
    if (st.how != RowStep::hPlan) r.most += std::max(size_t(st.w), most) + st.rest + st.tailSize;
    st.at = r.image.size();
    r.image.append(size_t(st.w) + st.rest, ' ');
    if (st.tail) r.image.append(st.tail, st.tailSize);
    r.end = f->plainEnd, r.endLast = p.endLast;
    r.steps.push_back(std::move(st));
    f = NextKnown(*f);
  }
  // The row's line: that of its first stored value.
  r.oneLine = true;
  const Op* line = nullptr;
  const auto sameLine = [&line](const Op& o) {
    if (!line) line = &o;
    return o.var == line->var && (line->var || o.num == line->num);
  };
  const auto stored = [](const Op& o) { return o.op == oCall1Num && o.kind == kNum && o.stored; };
  for (RowStep& st : r.steps) {
    const Fig::Kind k = st.fig.k;
    if (st.how == RowStep::hPlan ||
        (st.how == RowStep::hNum && k != Fig::fVar && k != Fig::fNum && k != Fig::fStored && k != Fig::fBinary))
      r.oneLine = false;
    if (st.how == RowStep::hText || (st.how == RowStep::hNum && k == Fig::fStored)) st.rowLine = sameLine(st.fig.a);
    if (st.how == RowStep::hNum && k == Fig::fBinary)
      st.rowOperands = uint8_t((stored(st.fig.a) && sameLine(st.fig.a)) | (stored(st.fig.b) && sameLine(st.fig.b)) << 1);
    // A call of another kind may reach anything.
    if (st.how == RowStep::hNum && k == Fig::fBinary && ((!stored(st.fig.a) && st.fig.a.op == oCall1Num) ||
                                                         (!stored(st.fig.b) && st.fig.b.op == oCall1Num)))
      r.oneLine = false;
    r.complect = r.complect || (st.how == RowStep::hText && st.fig.a.stored.complect);
    if (st.how == RowStep::hNum && st.decGiven) {
      static constexpr double kTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
      const int d = st.dec >= 0 ? st.dec : -std::max(st.dec, -4);
      if (st.dec >= 0 ? st.dec <= 8 : st.w <= 32) {
        st.plain = st.dec >= 0 ? RowStep::pFixed : RowStep::pQuantity;
        st.scale = kTen[d];
        for (int neg = 0; neg < 2; ++neg)
          st.below[neg] = stepsBelow(d, st.w, neg), st.wholeBelow[neg] = stepsBelow(0, st.w, neg);
        const auto within = [](uint64_t below) { return double(std::min(below, uint64_t(1) << 50)); };
        st.lim[0] = within(st.below[0]), st.lim[1] = -within(st.below[1]);
      }
    }
  }
  if (!r.oneLine)
    for (RowStep& st : r.steps) st.rowLine = false, st.rowOperands = 0;
  for (RowStep& st : r.steps) {
    const auto gate = [&r](const Op& o) {
      r.kinds = r.kinds || o.stored.kinds, r.right = r.right || o.stored.right;
      return o.stored.kinds || o.stored.right;
    };
    const bool one = st.how == RowStep::hNum && st.rowLine;
    st.lineFixed = (one || st.rowOperands == 3) && st.plain == RowStep::pFixed;
    st.gated = uint8_t(((one || (st.rowOperands & 1)) && gate(st.fig.a)) | ((st.rowOperands & 2) && gate(st.fig.b)) << 1);
    if (st.rowLine || (st.rowOperands & 1)) r.reads.push_back(st.fig.a.stored.at);
    if (st.rowLine && st.how == RowStep::hText) r.reads.push_back(uint16_t(st.fig.a.stored.at + st.fig.a.stored.max));
    if (st.rowOperands & 2) r.reads.push_back(st.fig.b.stored.at);
  }
  std::sort(r.reads.begin(), r.reads.end());
  r.reads.erase(std::unique(r.reads.begin(), r.reads.end()), r.reads.end());
  r.reads = cacheLinesOf(r.reads);
  g_placesAhead.fetch_add((long long)r.reads.size(), std::memory_order_relaxed);
  r.most = std::max(r.most, r.image.size());
  FlatRow(r);
  ++compiled_;
  rows_.push_back(std::move(r));
  return int32_t(rows_.size());
}

void Interpreter::FlatRow(Row& r) {
  if (!r.oneLine) return;
  using Flat = Row::Flat;
  const auto byDec = [](int dec, Flat::Kind zero) {
    return Flat::Kind(zero + (dec == 0 ? 0 : dec == 2 ? 1 : dec == 3 ? 2 : 3));
  };
  // A gated figure's bit in the row's zeros, kNoGate where it reads as stored.
  const auto gate = [&r](const Op& o) {
    r.gates.push_back({o.stored, uint8_t(r.gates.size())});
    return r.gates.back().bit;
  };
  for (size_t j = 0; j < r.steps.size() && r.gates.size() < 62; ++j) {
    const RowStep& st = r.steps[j];
    Flat f;
    f.end = uint32_t(st.at + size_t(st.w));
    f.w = st.w;
    f.scale = st.scale, f.lim0 = st.lim[0], f.lim1 = st.lim[1];
    f.below0 = uint64_t(st.lim[0]), f.below1 = uint64_t(-st.lim[1]);
    f.dec = int8_t(st.dec);
    bool reads = true;
    if (st.lineFixed) {
      f.a = st.fig.a.stored.at;
      if (st.rowOperands == 3) {
        f.kind = byDec(st.dec, Flat::kTwo0);
        f.b = st.fig.b.stored.at;
        f.sign = st.fig.sign;
      } else {
        f.kind = byDec(st.dec, Flat::kLine0);
      }
    } else if (st.how == RowStep::hNum && st.decGiven && st.plain == RowStep::pFixed && !st.rowLine &&
               !st.rowOperands && st.fig.k == Fig::fBinary && (st.fig.a.op == oVar || st.fig.a.op == oNum) &&
               (st.fig.b.op == oVar || st.fig.b.op == oNum)) {
      reads = false;
      f.kind = byDec(st.dec, Flat::kVars0);
      f.sign = st.fig.sign;
      if (st.fig.a.op == oVar) f.xv = st.fig.a.var;
      if (st.fig.b.op == oVar) f.yv = st.fig.b.var;
      f.xn = st.fig.a.num, f.yn = st.fig.b.num;
    } else if (st.how == RowStep::hNum && st.decGiven && st.plain == RowStep::pQuantity && st.rowLine) {
      f.a = st.fig.a.stored.at;
      f.dec = int8_t(-std::max(st.dec, -4));
      f.kind = f.dec == 1 ? Flat::kQuantity1 : f.dec == 2 ? Flat::kQuantity2 : f.dec == 3 ? Flat::kQuantity3
                                                                                          : Flat::kQuantity;
      std::copy(st.below, st.below + 2, f.below);
      std::copy(st.wholeBelow, st.wholeBelow + 2, f.wholeBelow);
    } else if (st.how == RowStep::hText && st.rowLine) {
      f.kind = Flat::kText;
      f.a = st.fig.a.stored.at;
      f.max = st.fig.a.stored.max;
    } else {
      break;
    }
    if (reads && f.kind != Flat::kText) {
      if (st.gated & 1) f.ga = gate(st.fig.a);
      if (st.gated & 2) f.gb = gate(st.fig.b);
    }
    if (reads && r.firstRead < 0) r.firstRead = int(j);
    f.sumsBefore = r.flatSums, f.textsBefore = r.flatTexts, f.wholeBefore = r.flatWhole;
    r.flatSums += f.kind >= Flat::kTwo0 && f.kind <= Flat::kVarsN;
    r.flatTexts += f.kind == Flat::kText;
    r.flatWhole += f.toldWhole();
    r.flat.push_back(f);
  }
  Flat end;
  end.kind = Flat::kEnd;
  end.sumsBefore = r.flatSums, end.textsBefore = r.flatTexts, end.wholeBefore = r.flatWhole;
  r.flat.push_back(end);
}

void Interpreter::RunRow(Out& out, const Row& r) {
  char* d = out.reserve(r.most);
  const std::vector<TNkElem>* lines = r.oneLine ? onlyInvoiceLines(ctx_) : nullptr;
  const unsigned char* record = nullptr;  // the row's line's, once found
  // A row's stored value read as FigValue and StoredText read it.
  // The position (which an error shows the text from) and the arguments'
  // flag matter where the line is looked up; the record read after has no
  // error, and every later step sets both for itself.
  const auto recordOf = [&](const Op& o) __attribute__((always_inline)) {
    if (!record) {
      shared_.argError = false;
      pos_ = o.pos;
      record = RecordOf(*lines, o.var ? o.var->RVar : o.num);
      // The line two ahead, where there is one (records lie a line's size apart).
      constexpr size_t kAhead = 2 * sizeof(TNkElem);
      if (size_t(lines->back().tl.data() - record) >= kAhead)
        askAhead(record + kAhead, r.reads.data(), r.reads.size());
    }
    return record;
  };
  const bool complect = r.complect && globals_.OptUseComplect;
  const bool point = globals_.DecimalSeparator == QLatin1Char('.');
  // A line's figure as lineFigureIn reads it, the kind of document and the
  // right asked once a row.
  const int kd = ctx_.BlankDocKind;
  const uint32_t kindBit = r.kinds && kd < 32 ? 1u << kd : 0;
  const bool rightOk = !r.right || (rightAsked_ >= 0 ? rightAsked_ != 0 : blankLookups().Right32());
  rightAsked_ = -1;
  const auto figureIn = [kindBit, rightOk](const LinePlace& p, const unsigned char* rec, bool gated)
                            __attribute__((always_inline)) {
    if (gated && ((p.kinds && !(p.kinds & kindBit)) || (p.right && !rightOk))) return 0.0;
    return real48ToDouble(rec + p.at);
  };
  long long evaluations = 0, inPlace = 0;
  // The row's image first; while every value fits its field, a value is put
  // at its field's end. From the first that does not (or a field its plan
  // writes) on, each field is laid out after the one before.
  char* const row = d;
  bool fixed = true;
  std::memcpy(row, r.image.data(), r.image.size());
  size_t from = 0;
  if (r.flatSteps() && lines && !complect) {
    if (r.firstRead >= 0) recordOf(r.steps[size_t(r.firstRead)].fig.a);
    from = size_t(RunFlat(r.flat.data(), row, record, ZerosOf(r, kindBit, rightOk), point, nullptr, 0) -
                  r.flat.data());
    const FlatCounts c = CountsOf(r, from);
    binaries_ += c.binaries, evaluations += c.made, inPlace += c.put, onePass_ += c.made + c.put;
    toldWhole_ += c.whole;
  }
  for (size_t j = from; j < r.steps.size(); ++j) {
    const RowStep& st = r.steps[j];
    char b[kFigureRoom];
    QByteArrayView text;
    if (st.lineFixed && lines && fixed) {
      // The most common fields, a line's figure of fixed decimals or a sum
      // or product of two, told against their limits in one pass: they keep
      // the steps within 2^50 and the text within the field.
      const unsigned char* rec = recordOf(st.fig.a);
      double v = figureIn(st.fig.a.stored, rec, st.gated & 1);
      if (st.rowOperands == 3) {
        // As FigValue works it out.
        v = Worked(st.fig.sign, v, figureIn(st.fig.b.stored, rec, st.gated & 2));
        ++binaries_;
      }
      const double y = v * st.scale;
      int64_t k;
      if (y < st.lim[0] && y > st.lim[1] && (k = static_cast<int64_t>(y), double(k) == y) &&
          (k != 0 || !std::signbit(v))) {
        stepsBefore(row + st.at + st.w, k, st.dec);
        ++inPlace;
        continue;
      }
      text = FigureText(b, v, st.dec, st.w);
    } else if (st.how == RowStep::hNum) {
      double v;
      if (st.rowLine && lines) {
        v = figureIn(st.fig.a.stored, recordOf(st.fig.a), st.gated & 1);
      } else if (st.rowOperands && lines) {
        // As FigValue works out a sum or product.
        ++binaries_;
        const double x =
            st.rowOperands & 1 ? figureIn(st.fig.a.stored, recordOf(st.fig.a), st.gated & 1) : Operand(st.fig.a);
        const double y =
            st.rowOperands & 2 ? figureIn(st.fig.b.stored, recordOf(st.fig.b), st.gated & 2) : Operand(st.fig.b);
        v = Worked(st.fig.sign, x, y);
      } else {
        v = FigValue(st.fig);
      }
      const int dec = st.decGiven ? st.dec : IsWholeNumber(v) ? 0 : 2;
      if (fixed) {
        // A plain figure that fits goes straight to its field's end.
        int64_t k;
        int d = -std::max(dec, -4);
        bool fits;
        if (st.plain == RowStep::pFixed) {
          d = dec;
          // As wholeStepsBy tells it, the zero's sign tested only for a zero.
          const double y = v * st.scale;
          fits = std::fabs(y) < 0x1p50 && (k = static_cast<int64_t>(y), double(k) == y) &&
                 uint64_t(k < 0 ? -k : k) < st.below[k < 0] && !(k == 0 && std::signbit(v));
        } else if (st.plain == RowStep::pQuantity) {
          fits = quantitySteps(v, d, point, k) && uint64_t(k < 0 ? -k : k) < (d ? st.below : st.wholeBelow)[k < 0];
        } else {
          fits = (dec >= 0 ? wholeSteps(v, d = dec, k) : st.w <= 32 && quantitySteps(v, d, point, k)) &&
                 stepsWithin(k, d, st.w);
        }
        if (fits) {
          stepsBefore(row + st.at + st.w, k, d);
          ++inPlace;
          continue;
        }
      }
      text = FigureText(b, v, dec, st.w);
    } else {
      std::string_view stored;
      const bool own = st.how == RowStep::hText && st.rowLine && lines && !(st.fig.a.stored.complect && complect);
      if (own ? !lineTextIn(st.fig.a.stored, recordOf(st.fig.a), stored)
              : st.how == RowStep::hPlan || !StoredText(st.fig.a, stored)) {
        // The field's plan writes it, as the line before did.
        out.endAt(fixed ? row + st.at : d);
        fixed = false;
        WriteOne(out, plans_[size_t(st.plan)]);
        d = out.reserve(r.most);
        continue;
      }
      text = QByteArrayView(stored.data(), qsizetype(stored.size()));
    }
    ++evaluations;
    if (fixed) {
      if (text.size() <= st.w) {
        CopyShortBytes(row + st.at + (st.w - text.size()), text.data(), size_t(text.size()));
        continue;
      }
      fixed = false;
      d = row + st.at;
    }
    // As WriteOne lays it out: blanks over the field and those after it,
    // the text on them, then the plain text that follows.
    const size_t lead = size_t(std::max<qsizetype>(st.w - text.size(), 0));
    const size_t all = lead + size_t(text.size()) + st.rest;
    for (size_t j = 0; j < all; j += 16) std::memcpy(d + j, kBlanks, 16);
    CopyShortBytes(d + lead, text.data(), size_t(text.size()));
    d += all;
    if (st.tail) {
      CopyShortBytes(d, st.tail, st.tailSize);
      d += st.tailSize;
    }
  }
  out.endAt(fixed ? row + r.image.size() : d);
  pos_ = r.end, last_ = r.endLast;
  evaluations_ += evaluations + inPlace, inPlace_ += inPlace;
}

// A figure of f's fixed decimals (D of them, -1: f's own) written at its
// field's end where, within its limits, its count of steps keeps within
// 2^50 and its text within the field; false, with nothing written, else.
template <int D>
[[gnu::always_inline]] inline bool Interpreter::PutFixed(char* row, const Row::Flat& f, double v) {
  const double y = v * f.scale;
  if (!(y < f.lim0 && y > f.lim1)) return false;
  const int64_t k = static_cast<int64_t>(y);
  if (double(k) != y || (k == 0 && std::signbit(v))) return false;
  char* const e = row + f.end;
  if constexpr (D < 0) {
    stepsBefore(e, k, f.dec);
  } else if (uint64_t(k) <= 0xFFFFFFFFu) {
    fixedchars::StepsBefore(e, uint32_t(k), D);
  } else {
    stepsBefore(e, k, D);
  }
  return true;
}

// The same for a line's stored figure of up to three decimals, told from
// its 6-byte real in whole numbers: its 40-bit significand times 10^D
// stays below 2^50, so the figure times 10^D is that product times a power
// of two exactly, as the double product is, and it is a whole count of
// steps where the bits the power cuts off are zeros.
template <int D>
[[gnu::always_inline]] inline bool Interpreter::PutStored(char* row, const Row::Flat& f, const unsigned char* rec,
                                                          uint64_t zeros) {
  static_assert(D >= 0 && D <= 3);
  constexpr uint64_t kTen = D == 0 ? 1 : D == 2 ? 100 : 1000;
  const unsigned char* const p = rec + f.a;
  const unsigned exp = p[0];
  // A zero (exponent 0, or a figure the row reads as 0) is no steps.
  uint64_t u = 0;
  bool neg = false;
  if (exp != 0 && !((zeros >> f.ga) & 1)) {
    uint32_t lo;
    std::memcpy(&lo, p + 1, 4);
    const uint64_t bits = uint64_t(lo) | uint64_t(p[5]) << 32;  // 40 bits: the sign on top
    neg = bits >> 39;
    const uint64_t steps = ((bits & ((uint64_t(1) << 39) - 1)) | (uint64_t(1) << 39)) * kTen;
    // The figure times 10^D is steps * 2^(exp - 168).
    const int shift = int(exp) - 168;
    if (shift >= 0) {
      if (shift > 10) return false;  // 2^50 or more
      u = steps << shift;
    } else {
      if (shift < -63 || (steps & ((uint64_t(1) << -shift) - 1))) return false;
      u = steps >> -shift;
    }
  }
  if (u >= (neg ? f.below1 : f.below0)) return false;
  const int64_t k = neg ? -int64_t(u) : int64_t(u);
  char* const e = row + f.end;
  if (uint64_t(k) <= 0xFFFFFFFFu) {
    fixedchars::StepsBefore(e, uint32_t(k), D);
  } else {
    stepsBefore(e, k, D);
  }
  return true;
}

// A line's stored quantity of D decimals (1 to 3) as quantitySteps tells
// it, in whole numbers as PutStored tells a figure: a whole figure (none
// from 1e15 up) its digits, any other its steps of 10^-D where it is a
// whole count of them (its 40-bit significand times 10^D is exact, as the
// double product is) and the decimal separator is a point. Nothing else
// is one: a figure of D decimals that is not whole is at least 10^-D off
// a whole one.
template <int D>
[[gnu::always_inline]] inline bool Interpreter::PutQuantity(char* row, const Row::Flat& f, const unsigned char* rec,
                                                            uint64_t zeros, bool point) {
  static_assert(D >= 1 && D <= 3);
  constexpr uint64_t kTen = D == 1 ? 10 : D == 2 ? 100 : 1000;
  const unsigned char* const p = rec + f.a;
  const unsigned exp = p[0];
  // A zero (or a figure the row reads as 0) is whole.
  uint64_t u = 0;
  bool neg = false, whole = true;
  if (exp != 0 && !((zeros >> f.ga) & 1)) {
    uint32_t lo;
    std::memcpy(&lo, p + 1, 4);
    const uint64_t bits = uint64_t(lo) | uint64_t(p[5]) << 32;
    neg = bits >> 39;
    const uint64_t m = (bits & ((uint64_t(1) << 39) - 1)) | (uint64_t(1) << 39);
    // The figure is m * 2^(exp - 168).
    const int shift = int(exp) - 168;
    if (shift >= 0) {
      if (shift > 10) return false;
      u = m << shift;
    } else {
      if (shift < -63) return false;
      const uint64_t cut = (uint64_t(1) << -shift) - 1;
      if (m & cut) {
        const uint64_t steps = m * kTen;
        if (!point || (steps & cut)) return false;
        u = steps >> -shift, whole = false;
      } else {
        u = m >> -shift;
      }
    }
    if (whole && u >= 1000000000000000ull) return false;
  }
  if (u >= (whole ? f.wholeBelow : f.below)[neg]) return false;
  char* const e = row + f.end;
  if (!neg && u <= 0xFFFFFFFFu) {
    if (whole) fixedchars::StepsBefore(e, uint32_t(u), 0);
    else fixedchars::StepsBefore(e, uint32_t(u), D);
  } else {
    stepsBefore(e, neg ? -int64_t(u) : int64_t(u), whole ? 0 : D);
  }
  return true;
}

// Inline in the loop of rows, which then keeps the row's steps and the
// record in registers from one row to the next.
[[gnu::always_inline]] inline const Interpreter::Row::Flat* Interpreter::RunFlat(const Row::Flat* steps, char* row,
                                                                                const unsigned char* rec,
                                                                                uint64_t zeros, bool point,
                                                                                const TVarRecord* counter,
                                                                                double counterAt) {
  using Flat = Row::Flat;
  const Flat* f = steps;
  const auto figure = [rec, zeros](uint16_t at, uint8_t gate) __attribute__((always_inline)) {
    return (zeros >> gate) & 1 ? 0.0 : real48ToDouble(rec + at);
  };
  const auto line = [&]() __attribute__((always_inline)) { return figure(f->a, f->ga); };
  const auto two = [&]() __attribute__((always_inline)) {
    return Worked(f->sign, figure(f->a, f->ga), figure(f->b, f->gb));
  };
  const auto vars = [&]() __attribute__((always_inline)) {
    const double x = !f->xv ? f->xn : f->xv == counter ? counterAt : f->xv->RVar;
    const double y = !f->yv ? f->yn : f->yv == counter ? counterAt : f->yv->RVar;
    return Worked(f->sign, x, y);
  };
  for (;; ++f) {
    bool ok;
    switch (f->kind) {
      case Flat::kLine0: ok = PutStored<0>(row, *f, rec, zeros); break;
      case Flat::kLine2: ok = PutStored<2>(row, *f, rec, zeros); break;
      case Flat::kLine3: ok = PutStored<3>(row, *f, rec, zeros); break;
      case Flat::kLineN: ok = PutFixed<-1>(row, *f, line()); break;
      case Flat::kTwo0: ok = PutFixed<0>(row, *f, two()); break;
      case Flat::kTwo2: ok = PutFixed<2>(row, *f, two()); break;
      case Flat::kTwo3: ok = PutFixed<3>(row, *f, two()); break;
      case Flat::kTwoN: ok = PutFixed<-1>(row, *f, two()); break;
      case Flat::kVars0: ok = PutFixed<0>(row, *f, vars()); break;
      case Flat::kVars2: ok = PutFixed<2>(row, *f, vars()); break;
      case Flat::kVars3: ok = PutFixed<3>(row, *f, vars()); break;
      case Flat::kVarsN: ok = PutFixed<-1>(row, *f, vars()); break;
      case Flat::kQuantity1: ok = PutQuantity<1>(row, *f, rec, zeros, point); break;
      case Flat::kQuantity2: ok = PutQuantity<2>(row, *f, rec, zeros, point); break;
      case Flat::kQuantity3: ok = PutQuantity<3>(row, *f, rec, zeros, point); break;
      case Flat::kQuantity: {
        const double v = line();
        int d = f->dec;
        int64_t k;
        ok = quantitySteps(v, d, point, k) && uint64_t(k < 0 ? -k : k) < (d ? f->below : f->wholeBelow)[k < 0];
        if (ok) stepsBefore(row + f->end, k, d);
        break;
      }
      case Flat::kText: {
        std::string_view t;
        ok = lineTextIn(LinePlace{f->a, f->max}, rec, t) && t.size() <= size_t(f->w);
        if (ok) CopyShortBytes(row + f->end - t.size(), t.data(), t.size());
        break;
      }
      case Flat::kEnd: return f;
      default: __builtin_unreachable();  // FlatRow makes no other kind
    }
    if (!ok) break;
  }
  return f;
}

// Hot: the compiler would take the inlined flat steps for rarely run code
// and divide their digits off by the slow divide instruction. Flattened:
// each row's step helpers are inlined in it, past the compiler's limits
// for a function this size.
[[gnu::hot, gnu::flatten]] long long Interpreter::RowsInTurn(Out& out, const Row& r, const Block& b) {
  if (r.flatSteps() != r.steps.size() || r.firstRead < 0 || b.steps.size() != 2) return 0;
  // The block: the counter up by one, then ПОКА it is below a number or
  // the count of lines.
  const BlockStep& up = b.steps[0];
  const BlockStep& until = b.steps[1];
  const Stmt& su = stmts_[size_t(up.stmt)];
  const Stmt& sw = stmts_[size_t(until.stmt)];
  TVarRecord* const v = su.var;
  if (up.how != BlockStep::bNum || until.how != BlockStep::bUntil || !v || su.varKind != 1) return 0;
  const Fig& inc = up.x;
  if (inc.k != Fig::fBinary || inc.sign != oAdd || inc.a.op != oVar || inc.a.var != v || inc.b.op != oNum ||
      inc.b.num != 1)
    return 0;
  if (until.x.k != Fig::fVar || until.x.a.var != v || sw.op1 != '<' || sw.op2 != 0) return 0;
  if (until.y.k != Fig::fLines && until.y.k != Fig::fNum) return 0;
  // The row's line is the counter's.
  if (r.steps[size_t(r.firstRead)].fig.a.var != v) return 0;
  const std::vector<TNkElem>* lines = onlyInvoiceLines(ctx_);
  if (!lines || (r.complect && globals_.OptUseComplect)) return 0;
  const double at = v->RVar;
  const double end = until.y.k == Fig::fNum ? until.y.a.num : store48(double(ctx_.LineCount()));
  // Whole lines within the document, counted exactly.
  if (!(at >= 0 && at == std::floor(at) && end == std::floor(end) && end <= double(lines->size()))) return 0;
  const long long rows = end > at ? static_cast<long long>(end - at) : 0;
  const int kd = ctx_.BlankDocKind;
  const uint32_t kindBit = r.kinds && kd < 32 ? 1u << kd : 0;
  const bool point = globals_.DecimalSeparator == QLatin1Char('.');
  const size_t size = r.image.size();
  const long long first = static_cast<long long>(at);
  const TNkElem* const line = lines->data();
  const TNkElem* const last = line + lines->size();
  char* row = out.reserve(size_t(rows) * size + r.most);
  // The row's zeros without and with the right, told once.
  const uint64_t zerosBy[2] = {ZerosOf(r, kindBit, false), ZerosOf(r, kindBit, true)};
  // The row's parts in hand: the right's look-up may reach anything.
  const Row::Flat* const steps = r.flat.data();
  const Row::Flat* const stepsEnd = steps + r.flatSteps();
  // The right's function itself, asked each row as the rows' general way
  // asks it; only its place is looked up once.
  const std::function<bool()>& right32 = blankLookups().Right32;
  const uint16_t* const reads = r.reads.data();
  const size_t readCount = r.reads.size();
  const char* const image = r.image.data();
  const bool right = r.right;
  long long done = 0;
  for (; done < rows; ++done) {
    const TNkElem* const l = line + first + done;
    // The line two ahead, as RunRow asks for it.
    if (last - l > 2) askAhead(l[2].tl.data(), reads, readCount);
    const bool rightOk = !right || right32();
    std::memcpy(row, image, size);
    // A row that stops counts for nothing: it is written again the
    // general way.
    if (RunFlat(steps, row, l->tl.data(), zerosBy[rightOk], point, v, double(first + done)) != stepsEnd) {
      if (right) rightAsked_ = rightOk;
      break;
    }
    row += size;
  }
  if (done == 0) return 0;
  FlatCounts c = CountsOf(r, r.flatSteps());
  c.binaries *= done, c.made *= done, c.put *= done, c.whole *= done;
  out.endAt(row);
  // As the rows and the blocks between them leave it: the counter at the
  // last row written, each row's line found once, each block between two
  // rows going back (the first row's block was run and counted).
  v->RVar = double(first + done - 1);
  binaries_ += c.binaries + (done - 1);
  evaluations_ += c.made + c.put + 3 * (done - 1);
  inPlace_ += c.put;
  onePass_ += c.made + c.put;
  toldWhole_ += c.whole;
  recordsFound_ += done;
  record_ = line[first + done - 1].tl.data();
  recIndex_ = v->RVar, recLines_ = line, recCount_ = lines->size();
  loopsRun_ += done - 1;
  rowsInTurn_ += done;
  pos_ = r.end, last_ = r.endLast;
  return done;
}

int32_t Interpreter::CompileBlock(int at) {
  Block b;
  // The statement loop's way through the block's text, from what the first
  // pass kept: statements, and tokens it passes over, up to its "}".
  for (int pos = at; pos < end_;) {
    if (const int32_t k = stmtAt_[size_t(pos)]) {
      const Stmt& s = stmts_[size_t(k - 1)];
      if (s.keyword == kwIf) return -1;
      BlockStep st;
      st.stmt = k - 1;
      if (s.keyword == kwUntil) {
        st.how = BlockStep::bUntil;
        st.x = FigOf(s.a), st.y = FigOf(s.b);
      } else if (s.varKind == 1) {
        st.how = BlockStep::bNum;
        st.x = FigOf(s.a);
      }
      b.steps.push_back(std::move(st));
      pos = s.end;
      continue;
    }
    if (ClosesBlock(pos)) {
      b.close = pos;
      b.loopsBack = !b.steps.empty() && b.steps.back().how == BlockStep::bUntil &&
                    std::all_of(b.steps.begin(), b.steps.end() - 1,
                                [](const BlockStep& st) { return st.how == BlockStep::bNum; });
      ++compiled_;
      blocks_.push_back(std::move(b));
      return int32_t(blocks_.size());
    }
    const int32_t t = tokenAt_[size_t(pos)];
    if (!t) return -1;
    const Token& k = tokens_[size_t(t - 1)];
    const bool sign = k.cls == kSign && k.code == 0;
    if (!sign && k.cls != kEmpty && k.cls != kNumber && k.cls != kString && k.cls != kFunc) return -1;
    pos = k.to;
  }
  return -1;
}

void Interpreter::RunBlock(const Block& b) {
  for (const BlockStep& st : b.steps) {
    const Stmt& s = stmts_[size_t(st.stmt)];
    if (st.how == BlockStep::bNum) {
      ++evaluations_;
      s.var->RVar = FigValue(st.x);
      pos_ = s.end, last_ = s.endLast;
    } else if (st.how == BlockStep::bUntil) {
      // As RunStmt runs a ПОКА.
      evaluations_ += 2;
      const double x = FigValue(st.x);
      const double y = FigValue(st.y);
      const bool r = compared(x, y, s.op1, s.op2);
      pos_ = s.end, last_ = s.endLast;
      if (repLevel_ == 0) {
        BlankError(18);
      } else if (r) {
        // Back to its ПОВТОРЯТЬ, from where the statement loop goes on;
        // most often that is the "}" of the block that holds it.
        pos_ = repStack_[repLevel_ - 1];
        if (ClosesBlock(pos_)) NextToken();
        else StatementLoop(true);
        return;
      } else {
        --repLevel_;
      }
    } else {
      RunStmt(s);
    }
  }
  // The "}" taken as the statement loop takes it.
  pos_ = b.close;
  NextToken();
}

bool Interpreter::WriteTemplate(const QString& outFile) {
  QFile f(outFile);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  pos_ = 0;
  Out out;
  if (SeekBegin()) {
    const int templateEnd = templateEnd_ = last_;
    pos_ = 0;
    while (pos_ < templateEnd) {
      const uint8_t c = p_[pos_];
      if (c == '#') {
        if (FieldPlan* f = KnownAt(pos_)) {
          if (const Row* r = RowOf(*f)) {
            const int rowAt = pos_;
            RunRow(out, *r);
            // A loop's row and the block after it that goes back to it: the
            // two run in turn here, as the walk below would take them, while
            // its ПОКА holds (neither moves or compiles anything the walk
            // looks up again). Else the walk goes on from where they left.
            if (r->end < templateEnd && p_[r->end] == '{') {
              for (bool inTurn = true, general = true;;) {
                pos_ = r->end + 1;
                const bool back = RunBlockAt(pos_);
                if (!back || pos_ != rowAt) break;
                ++loopsRun_;
                // Once its block is compiled, a loop's rows in turn where
                // they can be; a row that cannot is written here, and the
                // rows after it in turn again, while a try writes any.
                if (inTurn && general) {
                  const int32_t k = stmtAt_[size_t(r->end + 1)];
                  const int32_t bl = k ? stmts_[size_t(k - 1)].block : 0;
                  if (bl > 0 && RowsInTurn(out, *r, blocks_[size_t(bl - 1)]) > 0) {
                    general = false;
                    continue;
                  }
                  inTurn = false;
                }
                general = true;
                RunRow(out, *r);
              }
              rightAsked_ = -1;
            }
          } else {
            while ((f = WriteKnown(out, *f)) != nullptr) {
            }
          }
        } else {
          WriteField(out);
        }
      } else if (c == '{') {
        ++pos_;
        RunBlockAt(pos_);
      } else {
        // The plain text up to the next field or block, at once.
        const int to = PlainEnd(pos_ + 1);
        out.append(reinterpret_cast<const char*>(p_) + pos_, size_t(to - pos_));
        pos_ = to;
      }
    }
    out.append("\r\n\r\n", 4);
  }
  return (out.n == 0 || f.write(out.s, qint64(out.n)) == qint64(out.n)) && f.flush();
}

}  // namespace

RunShared& runShared() {
  static RunShared s;
  return s;
}

void reportError(int code) {
  if (g_current) g_current->BlankError(code);
}

double store48Rounded(double x) {
  if (!std::isfinite(x) || std::fabs(x) >= 1.7e38) return x;
  unsigned char b[6];
  doubleToReal48(x, b);
  return real48ToDouble(b);
}

QString str(const TBlankArg& a) { return cp::fromCp1251(a.str); }
QByteArray bytes(const QString& s) {
  QByteArray b = cp::toCp1251(s);
  if (b.size() > 255) b.truncate(255);
  return b;
}

}  // namespace blank

long long blankGeneralFigures() { return blank::g_generalFigures.load(std::memory_order_relaxed); }
long long blankExpressionWalks() { return blank::g_walks.load(std::memory_order_relaxed); }
long long blankExpressionEvaluations() { return blank::g_evaluations.load(std::memory_order_relaxed); }
long long blankKeptCalls() { return blank::g_calls.load(std::memory_order_relaxed); }
long long blankStatementWalks() { return blank::g_statementWalks.load(std::memory_order_relaxed); }
long long blankFieldLayouts() { return blank::g_fieldLayouts.load(std::memory_order_relaxed); }
long long blankBinaryFigures() { return blank::g_binaries.load(std::memory_order_relaxed); }
long long blankLineRecordsFound() { return blank::g_recordsFound.load(std::memory_order_relaxed); }
long long blankStepsRunAlone() { return blank::g_stepsAlone.load(std::memory_order_relaxed); }
long long blankRowsCompiled() { return blank::g_compiled.load(std::memory_order_relaxed); }
long long blankFiguresInPlace() { return blank::g_inPlace.load(std::memory_order_relaxed); }
long long blankRowsInTurn() { return blank::g_rowsInTurn.load(std::memory_order_relaxed); }
long long blankPlacesAskedAhead() { return blank::g_placesAhead.load(std::memory_order_relaxed); }
long long blankFieldsInOnePass() { return blank::g_onePass.load(std::memory_order_relaxed); }
long long blankFiguresToldWhole() { return blank::g_toldWhole.load(std::memory_order_relaxed); }
long long blankRowsRunBack() { return blank::g_loopsRun.load(std::memory_order_relaxed); }
void setBlankRowsCompiled(bool on) { blank::g_compileRows.store(on, std::memory_order_relaxed); }

namespace {
int32_t dataModMaxKlient() { return DataModClients().MaxKlientCode(2); }
int32_t (*g_maxKlient)() = &dataModMaxKlient;
}

void setMaxKlientCodeSource(int32_t (*source)()) { g_maxKlient = source ? source : &dataModMaxKlient; }

// The files bound no counterparty code.
int32_t print::FilePrintStorage::maxKlientCode() { return -1; }
int32_t print::SqlPrintStorage::maxKlientCode() { return g_maxKlient(); }

bool RunBlank(const QString& blank, const QString& outFile, int32_t& status) {
  using namespace blank;
  if (g_current) return false;  // one run at a time
  runShared() = RunShared{};
  {
    QFile out(outFile);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.close();
  }
  QFile f(blank);
  QByteArray text;
  if (f.open(QIODevice::ReadOnly)) text = f.read(kBufSize);
  if (!f.isOpen() || f.error() != QFileDevice::NoError) {
    MsgRequest r;
    r.caption = QStringLiteral("Ошибка");
    r.text = QStringLiteral("Не удается прочитать бланк %1").arg(QFileInfo(blank).fileName());
    r.icon = MsgIcon::Error;
    ShowMessage(r);
    return false;
  }
  runShared().maxKlient = print::printStorage().maxKlientCode();
  auto interp = std::make_unique<Interpreter>(std::move(text));
  g_current = interp.get();
  // However the run leaves, the next one may start.
  struct Done {
    ~Done() { g_current = nullptr; }
  } done;
  bool ok = true;
  try {
    interp->RunProgram();
    ok = interp->WriteTemplate(outFile);
  } catch (const LineIndexError&) {
    interp->BlankError(19);
    ok = false;
  }
  if (ok) status = runShared().status;
  return ok;
}

}  // namespace lmw
