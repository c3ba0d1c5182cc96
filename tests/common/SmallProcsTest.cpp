/*
 * Checks the small helper functions: splitting text by a separator, GUID text, window captions,
 * clearing check boxes, the list of packings, digits after the point, and signing. Most cases are
 * plain calls compared with tables of expected values. The signing tests put a fake provider in
 * place of the real one; it hands out a prepared certificate store and result and records what it
 * was asked to sign. A failure of the provider must reach the caller as a SignError, while a
 * serial number with no match gives an empty string.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>

#include "common/Globals.h"
#include "common/SmallProcs.h"
#include "platform/sign/SignProvider.h"
#include "platform/sys/Clock.h"

using namespace lmw;

TEST(SmallProcs, DelimParts) {
  // A separator ends a part and does not open another at the end of the text: "a;b;" has two
  // parts, and ";" has one empty part, while an empty text has none.
  const struct {
    const char* s;
    const char* sep;
    QStringList parts;
  } cases[] = {
      {"a;b;c", ";", {"a", "b", "c"}},
      {"a;b;", ";", {"a", "b"}},
      {"a;;b", ";", {"a", "", "b"}},
      {"", ";", {}},
      {";", ";", {""}},
      {"a::b:c", "::", {"a", "b:c"}},      // a separator of several characters as a whole
      {"a\r\nb;c", ";", {"a", "b", "c"}},  // line breaks in the text split it too
      {"a;\nb", ";", {"a", "b"}},          // a separator before LF makes one line end
      {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) {
    const QString s = QString::fromUtf8(c.s), sep = QString::fromUtf8(c.sep);
    EXPECT_EQ(CountDelimParts(s, sep), c.parts.size()) << c.s;
    for (int i = 0; i < c.parts.size(); ++i) EXPECT_EQ(GetDelimPart(s, i, sep), c.parts[i]) << c.s << " " << i;
    // The index just past the last part gives an empty string, not an error, so only
    // CountDelimParts tells a missing part from an empty one.
    EXPECT_EQ(GetDelimPart(s, static_cast<int32_t>(c.parts.size()), sep), QString()) << c.s;
  }
  EXPECT_EQ(GetDelimPart(QStringLiteral("a;b;c"), 5, QStringLiteral(";")), QString());
  EXPECT_EQ(GetDelimPart(QStringLiteral("a;b;c"), -1, QStringLiteral(";")), QString());
}

TEST(SmallProcs, NewGuidStr) {
  const QString a = NewGuidStr(), b = NewGuidStr();
  // Upper-case hexadecimal digits in groups of 8-4-4-4-12, without the braces that QUuid::toString
  // adds by default.
  static const QRegularExpression form(
      QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
  EXPECT_TRUE(form.match(a).hasMatch()) << a.toStdString();
  EXPECT_TRUE(form.match(b).hasMatch()) << b.toStdString();
  EXPECT_NE(a, b);
}

TEST(SmallProcs, ModeCaption) {
  ScopedGlobals g;
  const QString t = QStringLiteral("Накладные");
  EXPECT_EQ(ModeCaption(t), t);
  globals().FlagSQL = true;
  EXPECT_EQ(ModeCaption(t), QStringLiteral("(SQL) Накладные"));
  // FlagSQL is still set here, so this also shows that the cloud prefix takes precedence and the
  // two are not joined.
  globals().FlagCloud = true;
  EXPECT_EQ(ModeCaption(t), QStringLiteral("(Облако) Накладные"));
}

TEST(SmallProcs, UncheckAllBoxes) {
  QWidget w;
  auto* top = new QCheckBox(QStringLiteral("a"), &w);
  auto* group = new QGroupBox(&w);
  // A checkable group box has a checked state too, so it would show if the function cleared more
  // than QCheckBox widgets.
  group->setCheckable(true);
  group->setChecked(true);
  auto* inner = new QCheckBox(QStringLiteral("b"), group);
  auto* tri = new QCheckBox(QStringLiteral("c"), group);
  tri->setTristate(true);
  auto* edit = new QLineEdit(QStringLiteral("x"), group);
  top->setChecked(true);
  inner->setChecked(true);
  tri->setCheckState(Qt::PartiallyChecked);
  UncheckAllBoxes(&w);
  EXPECT_FALSE(top->isChecked());
  EXPECT_FALSE(inner->isChecked());
  EXPECT_EQ(tri->checkState(), Qt::Unchecked);
  EXPECT_TRUE(group->isChecked());  // not a check box
  EXPECT_EQ(edit->text(), QStringLiteral("x"));
  inner->setChecked(true);
  // The widget passed in is itself cleared when it is a check box, not just its children.
  UncheckAllBoxes(inner);
  EXPECT_FALSE(inner->isChecked());
  UncheckAllBoxes(nullptr);
}

TEST(SmallProcs, PackTypeList) {
  const QList<PackType>& a = PackTypeList();
  // Each call returns the same list object, so a reference to it can be kept.
  EXPECT_EQ(&a, &PackTypeList());
  ASSERT_EQ(a.size(), 27);
  EXPECT_EQ(a[0].name, QStringLiteral("(нет)"));
  EXPECT_EQ(a[0].code, 0);
  EXPECT_EQ(a[1].name, QStringLiteral("ПЭТ _19 л"));
  EXPECT_EQ(a[1].code, 10);
  EXPECT_EQ(a[9].name, QStringLiteral("ПЭТ 1,3 л"));
  EXPECT_EQ(a[9].code, 26);
  EXPECT_EQ(a[18].name, QStringLiteral("ЖБ 0,5 л"));
  EXPECT_EQ(a[18].code, 5);
  EXPECT_EQ(a[26].name, QStringLiteral("Ст 0,25 л"));
  EXPECT_EQ(a[26].code, 24);
  QList<int32_t> codes;
  for (const PackType& p : a) codes.append(p.code);
  // The list is not in the order of its codes, so a sorted copy is compared. Codes 0 to 32 without
  // the six left out make 27, which matches the size above and also rules out duplicates.
  std::sort(codes.begin(), codes.end());
  QList<int32_t> expected;
  for (int c = 0; c <= 32; ++c)
    if (c != 7 && c != 8 && c != 9 && c != 27 && c != 28 && c != 29) expected.append(c);
  EXPECT_EQ(codes, expected);
}

TEST(SmallProcs, KolDigits) {
  ScopedGlobals g;
  // The two settings differ from each other and from the fixed 2 of KolDigits2, so a function that
  // read the wrong one would fail.
  globals().DigitsKol = 3;
  globals().DigitsWeight = 5;
  const struct {
    double x;
    int d2, dk, dw;
  } cases[] = {{3.0, 0, 0, 0}, {3.5, 2, 3, 5}, {-0.25, 2, 3, 5}, {0.0, 0, 0, 0}, {-7.0, 0, 0, 0}, {1e-9, 2, 3, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(KolDigits2(c.x), c.d2) << c.x;
    EXPECT_EQ(KolDigits(c.x), c.dk) << c.x;
    EXPECT_EQ(KolDigitsW(c.x), c.dw) << c.x;
  }
  globals().DigitsKol = 256;
  globals().DigitsWeight = -1;
  EXPECT_THROW(KolDigits(1.5), std::out_of_range);
  EXPECT_THROW(KolDigitsW(1.5), std::out_of_range);
  EXPECT_EQ(KolDigits(2.0), 0);  // a whole number never reads the setting
}

namespace {

// Returns the store and result the test has set, and keeps the arguments of the last signing so
// that they can be compared afterwards.
class FakeSigner : public sign::Provider {
 public:
  sign::StoreResult openStore(int location) override {
    openedAt = location;
    return store;
  }
  sign::SignResult signCadesBes(const QByteArray& content, const sign::CertInfo& cert, const QString& pin) override {
    ++calls;
    signedContent = content;
    usedSerial = cert.serialNumber;
    usedThumb = cert.thumbprint;
    usedPin = pin;
    return result;
  }
  sign::StoreResult store{sign::Status::Ok, {}, {}};
  sign::SignResult result{sign::Status::Ok, QStringLiteral("MIIB"), {}};
  int openedAt = -1, calls = 0;
  QByteArray signedContent;
  QString usedSerial, usedThumb, usedPin;
};

// Declare it after the signer it installs: it is then destroyed first and takes the provider out
// before the signer goes.
struct ScopedSigner {
  explicit ScopedSigner(sign::Provider* p) { sign::setProvider(p); }
  ~ScopedSigner() { sign::setProvider(nullptr); }
};

sign::CertInfo cert(const char* serial, const char* thumb, QDateTime from, QDateTime to) {
  sign::CertInfo c;
  c.serialNumber = QString::fromLatin1(serial);
  c.thumbprint = QString::fromLatin1(thumb);
  c.validFrom = from;
  c.validTo = to;
  c.hasPrivateKey = true;
  return c;
}

}  // namespace

// This test installs no provider and relies on none being left set by another test.
TEST(SmallProcs, SignCadesBesNotConfigured) {
  try {
    SignCadesBes(QStringLiteral("data"), QStringLiteral("01"), QString());
    FAIL() << "no provider must raise";
  } catch (const sign::SignError& e) {
    EXPECT_EQ(e.status(), sign::Status::NotConfigured);
    EXPECT_EQ(e.message(), sign::notConfiguredText());
  }
}

TEST(SmallProcs, SignCadesBesChoosesTheValidCertificate) {
  sys::ScopedManualTime time;
  // The "edge" certificate starts at exactly this moment, so the clock must read the same when
  // SignCadesBes compares the dates.
  const QDateTime now = sys::clock().now();
  FakeSigner f;
  ScopedSigner s(&f);
  // The order matters: each certificate before "good" fails on its dates or its serial number, and
  // "second" is as fit as "good", so the first fit one must win.
  f.store.certificates = {
      cert("0A", "expired", now.addDays(-400), now.addDays(-1)),
      cert("0A", "future", now.addDays(1), now.addDays(400)),
      cert("0B", "other", now.addDays(-1), now.addDays(1)),
      cert("0A", "edge", now, now.addDays(10)),  // valid only strictly after its start
      cert("0A", "good", now.addDays(-10), now.addDays(10)),
      cert("0A", "second", now.addDays(-10), now.addDays(10)),
  };
  EXPECT_EQ(SignCadesBes(QStringLiteral("Текст"), QStringLiteral("0A"), QStringLiteral(" 1234 ")),
            QStringLiteral("MIIB"));
  EXPECT_EQ(f.openedAt, 2);
  EXPECT_EQ(f.calls, 1);
  EXPECT_EQ(f.usedThumb, QStringLiteral("good"));
  EXPECT_EQ(f.usedPin, QStringLiteral(" 1234 "));
  EXPECT_EQ(f.signedContent, QStringLiteral("Текст").toUtf8());
  // A blank PIN is not set.
  SignCadesBes(QStringLiteral("x"), QStringLiteral("0A"), QStringLiteral("   "));
  EXPECT_TRUE(f.usedPin.isNull());
  // No certificate of that serial: empty, nothing signed.
  EXPECT_EQ(SignCadesBes(QStringLiteral("x"), QStringLiteral("0C"), QString()), QString());
  // The count stays at the two signings made above; the unknown serial never reached the provider.
  EXPECT_EQ(f.calls, 2);
}

TEST(SmallProcs, SignCadesBesFailuresRaise) {
  sys::ScopedManualTime time;
  const QDateTime now = sys::clock().now();
  FakeSigner f;
  ScopedSigner s(&f);
  f.store.certificates = {cert("0A", "good", now.addDays(-1), now.addDays(1))};
  // The store opens and the certificate fits, so the error can come only from the signing step.
  // Its text must reach the caller unchanged.
  f.result = {sign::Status::Failed, {}, QStringLiteral("Неверный PIN-код")};
  try {
    SignCadesBes(QStringLiteral("x"), QStringLiteral("0A"), QStringLiteral("0000"));
    FAIL() << "a signing error must raise";
  } catch (const sign::SignError& e) {
    EXPECT_EQ(e.status(), sign::Status::Failed);
    EXPECT_EQ(e.message(), QStringLiteral("Неверный PIN-код"));
  }
  // Now the store itself fails. It holds no certificates either, so the exception also proves that
  // this case is not taken for an unknown serial, which would return an empty string.
  f.store = {sign::Status::Failed, {}, QStringLiteral("Хранилище недоступно")};
  EXPECT_THROW(SignCadesBes(QStringLiteral("x"), QStringLiteral("0A"), QString()), sign::SignError);
}
