// What the register windows share: the choice of window, the receipt's
// lines and total, the buyer, the text cleaning, the payment and address
// checks and the closing rule.
#include <gtest/gtest.h>

#include "KkmFixture.h"
#include "common/StGCollect.h"

namespace lmw::kkm::test {
namespace {

using Family = KkmFixture;

// Models 1 to 4 each have a window. Any other tried here, including zero and a negative one, gives
// an empty name and one warning per call, hence three messages.
TEST_F(Family, TheModelChoosesTheWindowOrWarns) {
  const std::pair<int, const char*> cases[] = {{1, "TFormKKM2017"}, {2, "TFormKKM2017Atol"},
                                               {3, "TFormKKM2019AtolWeb"}, {4, "TFormKKM2023Atol"}};
  for (const auto& [m, cls] : cases) {
    globals().ModelFR = m;
    EXPECT_EQ(ChooseKkmWindow(), cls);
  }
  EXPECT_TRUE(boxes.rec.journal.isEmpty());
  for (int m : {0, 5, -1}) {
    globals().ModelFR = m;
    EXPECT_TRUE(ChooseKkmWindow().isEmpty());
  }
  ASSERT_EQ(boxes.rec.journal.size(), 3);
  EXPECT_EQ(boxes.rec.journal[0].text, "В настройках программы не указана модель фискольного регистратора.");
  EXPECT_EQ(boxes.rec.journal[0].caption, "Сообщение.");
  EXPECT_EQ(boxes.rec.journal[0].icon, MsgIcon::Warning);
}

TEST_F(Family, TotalsRoundUpToTheKopeckOrToTheNearest) {
  const struct {
    double sum, up, atol;
  } cases[] = {{10.004, 10.01, 10.00}, {10.005, 10.01, 10.01}, {0.1 + 0.2, 0.30, 0.30}, {140, 140, 140}, {0, 0, 0}};
  // RoundSumUp lifts any real part of a kopeck, 10.004 to 10.01, but must ignore floating-point
  // noise: 0.1 + 0.2 is slightly above 0.3 and still has to give 0.30, not 0.31. RoundSumAtol goes
  // to the nearest, with half a kopeck going up.
  for (const auto& c : cases) {
    EXPECT_NEAR(RoundSumUp(c.sum), c.up, 1e-9) << c.sum;
    EXPECT_NEAR(RoundSumAtol(c.sum), c.atol, 1e-9) << c.sum;
  }
}

TEST_F(Family, TheBuyerIsShownForAnInnOfTenOrTwelve) {
  auto card = [&](int kod, const QString& inn, const QString& full) {
    Pk p = lmw::test::ScopedKlients::card(kod, "Краткое имя  ");
    p.setInn(inn);
    p.setFullName(full);
    klients.add(p);
  };
  // The spaces around the number do not count towards its length: ten digits remain, and the
  // result is padded with spaces to twelve.
  card(1001, " 7701234567 ", "ООО \"Ромашка\"");
  card(1002, "77012345678", "ООО Одиннадцать");
  card(1003, "770123456789", "");
  card(1000, "7701234567", "Своя касса");
  // The same two strings serve all the calls, so an empty result also proves that ShowBuyer clears
  // what the buyer before left in them.
  QString inn, name;
  ShowBuyer(1001, inn, name);
  EXPECT_EQ(inn, "7701234567  ");
  EXPECT_EQ(name, "ООО \"Ромашка\"");
  // Eleven digits are neither of the accepted lengths, so the name is dropped together with the
  // number.
  ShowBuyer(1002, inn, name);
  EXPECT_TRUE(inn.isEmpty() && name.isEmpty());
  ShowBuyer(1003, inn, name);
  EXPECT_EQ(inn, "770123456789");
  EXPECT_EQ(name, "Краткое имя");  // no full name: the short one
  // Card 1000 exists and has a valid number. The unchanged read counter shows that the refusal
  // rests on the account number alone.
  const int reads = klients.cardReads;
  ShowBuyer(1000, inn, name);
  EXPECT_EQ(klients.cardReads, reads);  // the firm's own accounts are never looked up
  EXPECT_TRUE(inn.isEmpty() && name.isEmpty());
}

TEST_F(Family, CleanTextKeepsWhatTheRegisterPrints) {
  // Each character that is not kept turns into one space, so gaps grow: a space, a quote and Ё
  // make three. Brackets, comma, slash, hyphen and point stay.
  EXPECT_EQ(CleanText("  ООО \"Ёлка\" & Co\\ (СПб), 5/7-a.\t"), "ООО   лка    Co  (СПб), 5/7-a.");
  EXPECT_EQ(CleanText("ИП Иванов №1;"), "ИП Иванов  1 ");  // trimmed before the replacing
}

TEST_F(Family, SameGoodsLineTreatsBothEmptyDatesAsNone) {
  Prihod_2 a = line("x", 1, 1).tl, b = a;
  // 200101, 200000 and 0 all stand for "no date" and equal one another; a real date such as 240310
  // equals none of them.
  a.setDt_r(200101);
  b.setDt_r(200000);
  EXPECT_TRUE(SameGoodsLine(a, b));
  b.setDt_r(0);
  EXPECT_TRUE(SameGoodsLine(a, b));
  b.setDt_r(240310);
  EXPECT_FALSE(SameGoodsLine(a, b));
  b = a;
  // One hundredth in a price is enough to make it another goods line, even with all the rest
  // copied.
  b.setOpt3(0.01);
  EXPECT_FALSE(SameGoodsLine(a, b));
}

TEST_F(Family, MarkingCodesFindTheirLineAndSplitIt) {
  const TNkElem l1 = line("Сигареты__  ", 1, 150, 20, "0460", 1);
  const TNkElem l2 = line("Другие", 2, 10, 20, "0461", 2);
  std::vector<MarkRow> rows;
  for (const char* code : {"c1", "c2", "c3"}) rows.push_back({"0460", code, l1.tl, 1});
  // It has the barcode of the first line but the attributes of the second, so it fits neither and
  // is left out: four rows give three entries.
  MarkRow stray{"0460", "other", l2.tl, 1};  // another line's attributes: no line has them under 0460
  rows.push_back(stray);
  MarkList marks;
  BuildMarkEntries(rows, {&l1, &l2}, marks);
  ASSERT_EQ(marks.size(), 3u);
  const auto entries = EntriesOfLine(marks, l1);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(EntriesOfLine(marks, l2).empty());
  // A quantity of 1 over three codes is cut to thousandths, 0.333 each, and the last part takes
  // the remainder, 0.334, so that the parts still add up to 1.
  const auto split = SplitByCodes(l1, entries);
  ASSERT_EQ(split.size(), 3u);
  const double kols[] = {0.333, 0.333, 0.334};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(split[i].tl.kol(), kols[i], 1e-9);
    EXPECT_EQ(split[i].tl.name2(), QString("c%1").arg(i + 1));
    EXPECT_EQ(split[i].tl.name(), "Сигареты");
  }
  TNkElem any = l1;
  any.tl.setRowNum(0);  // a line without its position takes the codes of any position
  EXPECT_EQ(EntriesOfLine(marks, any).size(), 3u);
}

TEST_F(Family, PaymentAndElectronicReceiptChecks) {
  // ReadPaymentSys accepts this separator alone and turns anything else into 0; ReadPaymentDot
  // takes a comma or a point whatever the setting is.
  globals().DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(ReadPaymentSys("12,5"), 12.5);
  EXPECT_DOUBLE_EQ(ReadPaymentSys("12.5"), 0);  // not the system's separator
  EXPECT_DOUBLE_EQ(ReadPaymentSys("abc"), 0);
  EXPECT_DOUBLE_EQ(ReadPaymentDot("12,5"), 12.5);
  EXPECT_DOUBLE_EQ(ReadPaymentDot("12.5"), 12.5);
  EXPECT_FALSE(RefuseShortPayment(140, 140));
  // The refusal shows its message itself, so callers need not add one; an exact payment passes
  // silently.
  EXPECT_TRUE(RefuseShortPayment(139.99, 140));
  EXPECT_EQ(texts(), QStringList{"Сумма оплаты меньше суммы документа"});

  ElectronInput in;
  in.electron = true;
  in.mailName = " ivan ";
  // A comma typed for the point is corrected, and the spaces around the name are dropped.
  in.mailDomain = "mail,ru";
  EXPECT_EQ(ElectronAddress(in), "ivan@mail.ru");
  EXPECT_TRUE(CheckElectron(in));
  in.mailDomain = "";
  EXPECT_FALSE(CheckElectron(in));
  // With no usable address of the buyer the shop's own one is taken, without a message.
  EXPECT_EQ(BuyerAddress(in, "shop@firm.ru"), "shop@firm.ru");
  in.phonePage = true;
  in.telNum = "912345678";
  EXPECT_FALSE(CheckElectron(in));
  in.telNum = "9123456789";
  EXPECT_EQ(BuyerAddress(in, "shop@firm.ru"), "+79123456789");
  // The first text is the short payment above. The two that follow come from CheckElectron, one
  // for the mail page and one for the phone page.
  EXPECT_EQ(texts().mid(1), (QStringList{"Для электронного чека требуется указать корректный адрес электронной почты.",
                                         "Для электронного чека требуется указать корректный телефон."}));
}

TEST_F(Family, TheClosingRuleOfAnAutomaticLoad) {
  // The arguments are: loaded automatically, print attempted, print succeeded. Without an
  // automatic load the window closes freely, and after a successful print it closes without a
  // question.
  EXPECT_TRUE(KkmCloseQuery(false, false, false));
  EXPECT_TRUE(KkmCloseQuery(true, true, true));
  EXPECT_FALSE(KkmCloseQuery(true, false, false));
  EXPECT_EQ(boxes.rec.journal.last().text, "Выход без печати чека ЗАПРЕЩЕН.");
  EXPECT_FALSE(KkmCloseQuery(true, true, false));  // the default answer is No
  EXPECT_EQ(boxes.rec.journal.last().buttons, MsgButtons::YesNo);
  // One queued answer serves one question, so it must be set just before the call it is meant for.
  boxes.rec.queueAnswer(MsgResult::Yes);
  EXPECT_TRUE(KkmCloseQuery(true, true, false));
}

TEST_F(Family, SettingsOfTheRegistersAndTheirDefaults) {
  KkmSettings s = ReadKkmSettings();
  EXPECT_TRUE(s.Emulator);
  EXPECT_TRUE(s.CopyEMail.isEmpty());
  EXPECT_EQ(s.AtolAdminCode, "29");
  EXPECT_EQ(s.AtolSysAdminCode, "30");
  EXPECT_TRUE(s.PrintKlientINN);
  // A single digit is accepted and padded to two, "07", while three digits fall back to the
  // default.
  ws->writeString("KKM", "AtolAdminCode", "7");
  ws->writeString("KKM", "AtolSysAdminCode", "123");
  global->writeString("Mark", "SelfEMail", "shop@firm.ru");
  WriteKkmCashier("Петрова", false);
  // The settings are a snapshot, so they have to be read again to show what was written since.
  s = ReadKkmSettings();
  EXPECT_EQ(s.AtolAdminCode, "07");
  EXPECT_EQ(s.AtolSysAdminCode, "30");  // not two digits: the default
  EXPECT_EQ(s.SelfEMail, "shop@firm.ru");
  EXPECT_EQ(s.FIO, "Петрова");
  EXPECT_FALSE(s.PrintKlientINN);
}

}  // namespace
}  // namespace lmw::kkm::test
