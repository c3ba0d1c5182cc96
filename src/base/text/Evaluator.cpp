/*
 * Evaluates a typed arithmetic expression by recursive descent over Windows-1251 bytes.
 * EvalExpression builds an Evaluator and calls run, which reads the first token and descends
 * through expression, term, signedValue, call and primary. These share one lookahead token, tok_,
 * and the read position pos_: each is entered with its first token already in tok_ and leaves with
 * tok_ on the token after its own text. Failures either throw EvalError at once or set error_ and
 * let parsing go on until run checks it; both end as Err 1.
 */
#include "base/text/Evaluator.h"

#include <QByteArray>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "base/text/CodePage.h"
#include "base/Rounding.h"

namespace lmw {

namespace {

// Any failure of an evaluation; caught by EvalExpression and reported as Err.
struct EvalError {};

enum class Kind { None, Delimiter, Number, Name, Function };

// start is the position before any white space ahead of the token, so setting pos_ back to it
// makes next() read the same token again.
struct Token {
  Kind kind = Kind::None;
  char delim = 0;
  double number = 0;
  int code = 0;
  int start = 0;
};

struct FunctionName {
  const char* name;  // upper case
  int code;
};

// The codes pair with the cases in apply, and names sharing a code are synonyms. A new entry needs
// both a row here and a case there.
constexpr FunctionName kFunctions[] = {
    {"ABS", 1},   {"COS", 3}, {"EXP", 4}, {"FRAC", 5}, {"КОП", 5},   {"INT", 6},  {"РУБ", 6},
    {"ROUND", 7}, {"ОКР", 7}, {"SIN", 8}, {"SQR", 9},  {"SQRT", 10}, {"MAX", 11}, {"МАКС", 11},
};

constexpr int kMaxArgs = 6;
// Also bounds the recursion, since each nested bracket or call uses up at least one character.
constexpr int kMaxText = 250;

// The zero test is needed because strchr also finds the terminator of its string, which would make
// the end of the text an ordinary delimiter.
bool isDelimiter(unsigned char c) { return c != 0 && std::strchr("+-*/;(),<>=:{}", c) != nullptr; }
bool isWhite(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isNumberChar(unsigned char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 192; }

// A value as the 6-byte format holds it; beyond its range is an error.
double store(long double v) {
  // Infinity and NaN are stopped here, before the conversion to the 6-byte format.
  if (!std::isfinite(v)) throw EvalError{};
  try {
    return StoreReal48(static_cast<double>(v));
  } catch (const std::range_error&) {
    throw EvalError{};
  }
}

class Evaluator {
 public:
  Evaluator(const QString& text, int32_t digits) : digits_(digits) {
    // The cut counts characters before the conversion. The zero appended next is what stops every
    // scan in next(), so at() needs no bounds check.
    buf_ = cp::toCp1251(text.left(kMaxText));
    buf_.append('\0');
  }

  double run() {
    next();
    const double v = expression();
    // expression has already read one token too far. Going back lets the check below see it
    // afresh: for "5 " that is a token of no kind, then the end.
    pos_ = tok_.start;
    // Text after a complete expression ("2 3", "2,5") is a typing error, not
    // something to drop silently.
    next();
    while (tok_.kind == Kind::None) next();
    if (tok_.kind != Kind::Delimiter || tok_.delim != 0) error_ = true;
    if (error_) throw EvalError{};
    return v;
  }

 private:
  unsigned char at(int i) const { return static_cast<unsigned char>(buf_[i]); }
  bool isDelim(char c) const { return tok_.kind == Kind::Delimiter && tok_.delim == c; }

  void next() {
    tok_ = Token{};
    tok_.start = pos_;
    if (at(pos_) == 0) {
      tok_.kind = Kind::Delimiter;  // the end; every further read yields it again
      return;
    }
    for (;;) {
      while (isWhite(at(pos_))) ++pos_;
      if (at(pos_) == '/' && at(pos_ + 1) == '/') {
        while (at(pos_) != 0 && at(pos_) != '\r') ++pos_;
        // Only a carriage return ends a // comment; a line feed after it is then skipped as white
        // space.
        if (at(pos_) == '\r') ++pos_;
        continue;
      }
      break;
    }
    const unsigned char c = at(pos_);
    if (c == 0) return;  // white space up to the end: a token of no kind
    if (isDelimiter(c)) {
      tok_.kind = Kind::Delimiter;
      tok_.delim = static_cast<char>(c);
      ++pos_;
    } else if (isNumberChar(c)) {
      const int from = pos_;
      while (isNumberChar(at(pos_))) ++pos_;
      tok_.kind = Kind::Number;
      const QByteArray run = buf_.mid(from, pos_ - from);
      const int points = static_cast<int>(run.count('.'));
      // At most one point and at least one digit: ".5" passes, "." and "1.2.3" do not.
      bool ok = points <= 1 && run.size() > points;
      const double v = ok ? run.toDouble(&ok) : 0.0;
      if (!ok) {
        error_ = true;
      } else {
        tok_.number = store(v);
      }
    } else if (isLetter(c)) {
      const int from = pos_;
      while (at(pos_) != 0 && !isDelimiter(at(pos_)) && !isWhite(at(pos_))) ++pos_;
      const QString name = cp::fromCp1251(buf_.mid(from, pos_ - from)).toUpper();
      tok_.kind = Kind::Name;
      for (const auto& f : kFunctions) {
        if (name == QString::fromUtf8(f.name)) {
          tok_.kind = Kind::Function;
          tok_.code = f.code;
          break;
        }
      }
      if (tok_.kind != Kind::Function) error_ = true;
    } else {
      ++pos_;  // a character of no class: skipped, counts as 0 where a value is due
    }
  }

  // Works from left to right, so 7-2-1 is 4. Sums are stored as 6-byte reals but not rounded to
  // digits_.
  double expression() {
    double v = term();
    while (isDelim('+') || isDelim('-')) {
      const bool plus = tok_.delim == '+';
      next();
      const double r = term();
      v = store(plus ? static_cast<long double>(v) + r : static_cast<long double>(v) - r);
    }
    return v;
  }

  double term() {
    double v = signedValue();
    while (isDelim('*') || isDelim('/')) {
      const bool times = tok_.delim == '*';
      next();
      const double r = signedValue();
      if (times) {
        // Rounding at each step shows in the result: with two digits, 10/3*3 gives 3.33 and then
        // 9.99.
        v = roundStored(static_cast<long double>(v) * r);
      } else {
        if (r == 0) throw EvalError{};  // no number divided by zero is meant
        v = roundStored(static_cast<long double>(v) / r);
      }
    }
    return v;
  }

  double roundStored(long double v) {
    const double s = store(v);
    try {
      return RoundDig(digits_, s);
    } catch (const std::exception&) {
      throw EvalError{};
    }
  }

  // Takes one sign, and term calls it for each factor, so 2*-3 is -6 and 2--3 is 5.
  double signedValue() {
    bool negate = false;
    if (isDelim('+') || isDelim('-')) {
      negate = tok_.delim == '-';
      next();
    }
    const double v = call();
    return negate ? -v : v;
  }

  double call() {
    if (tok_.kind != Kind::Function) return primary();
    const int code = tok_.code;
    next();  // the opening bracket, taken as read
    double args[kMaxArgs] = {};
    args[0] = argument();
    next();
    int n = 1;
    while (isDelim(',')) {
      if (n == kMaxArgs) throw EvalError{};
      args[n++] = argument();
      next();
    }
    const double v = apply(code, args);
    if (!isDelim(')')) error_ = true;
    next();
    return v;
  }

  // Leaves pos_ before the token that ended the argument; call then reads that token again with
  // its own next() to see a comma or the closing bracket.
  double argument() {
    next();
    const double v = expression();
    pos_ = tok_.start;
    return v;
  }

  double primary() {
    if (isDelim('(')) {
      next();
      const double v = expression();
      if (!isDelim(')')) error_ = true;
      next();
      return v;
    }
    // Anything but a number counts as 0 and is consumed, so an empty text evaluates to 0 without
    // an error.
    const double v = tok_.kind == Kind::Number ? tok_.number : 0.0;
    next();
    return v;
  }

  // A missing argument counts as 0 (ROUND(x) rounds to whole units).
  static double apply(int code, const double* a) {
    const long double a0 = a[0];
    switch (code) {
      case 1: return store(std::fabs(a0));
      case 3: return store(std::cos(a0));
      case 4: return store(std::exp(a0));
      case 5: {
        long double ip;
        // The sign is dropped here but kept by code 6: FRAC(-2.75) is 0.75, INT(-2.75) is -2.
        return store(std::fabs(std::modf(a0, &ip)));
      }
      case 6: return store(std::trunc(a0));
      case 7: {
        const double n = std::trunc(a[1]);
        // Checked before the cast, because converting an out-of-range double to an integer is
        // undefined behaviour.
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) throw EvalError{};
        try {
          return RoundDig(static_cast<int32_t>(n), a[0]);
        } catch (const std::exception&) {
          throw EvalError{};
        }
      }
      case 8: return store(std::sin(a0));
      case 9: return store(a0 * a0);
      case 10:
        if (a0 < 0) throw EvalError{};
        return store(std::sqrt(a0));
      case 11: return a[0] > a[1] ? a[0] : a[1];
      default: return 0;
    }
  }

  QByteArray buf_;
  int pos_ = 0;
  Token tok_;
  bool error_ = false;
  int32_t digits_;
};

}  // namespace

void EvalExpression(const QString& S, int32_t Digits, double& Value, int32_t& Err) {
  try {
    Evaluator e(S, Digits);
    // Value is assigned only once run has returned, so a throw leaves the caller's number
    // untouched.
    Value = e.run();
    Err = 0;
  } catch (const EvalError&) {
    Err = 1;
  } catch (const std::exception&) {
    Err = 1;
  }
}

}  // namespace lmw
