// Records of the veterinary service, the exchange and discount-card servers,
// staff and CRM, the sales-force exchanges, the handhelds and logistics.
#include <gtest/gtest.h>

#include <string>

#include "ModelTestUtil.h"
#include "base/Globals.h"
#include "model/ShortText.h"
#include "model/exchange/ElemPath.h"
#include "model/exchange/RecDocHub.h"
#include "model/exchange/RecKUB.h"
#include "model/exchange/RecMercuryOst.h"
#include "model/exchange/RecTorgT.h"
#include "model/exchange/RecWorker.h"
#include "platform/sys/Clock.h"

using namespace lmw;

namespace {
const QDateTime kNow(QDate(2026, 1, 31), QTime(14, 45, 10));

// The bytes of a record outside [from, to) that are not zero.
template <class R>
int nonZeroOutside(const R& r, int from, int to) {
  int n = 0;
  for (int i = 0; i < R::kSize; ++i)
    if ((i < from || i >= to) && r.data()[i] != 0) ++n;
  return n;
}
}  // namespace

TEST(VetRecords, DefaultsByConfigurationAndOriginName) {
  ScopedGlobals g;
  const struct {
    const char* code;
    int infoCE;
  } cases[] = {{"Kamvel", 1}, {"Velmo", 1}, {"kamvel", 0}, {"", 0}, {"Brosk", 0}};
  for (const auto& c : cases) {
    globals().ConfigCode = QString::fromLatin1(c.code);
    const TRecMercuryOst r = TRecMercuryOst::Create01();
    EXPECT_EQ(r.InfoCE, c.infoCE) << c.code;
    EXPECT_EQ(r.InfoPack, QStringLiteral("PP"));
    EXPECT_DOUBLE_EQ(r.TovKf, 1);
  }
  TRecMercuryOst r = TRecMercuryOst::Create01();
  r.TovName = QStringLiteral("Молоко");
  r.TovNameOrigin = QStringLiteral("   ");
  EXPECT_EQ(r.GetTovName(true), QStringLiteral("Молоко"));
  r.TovNameOrigin = QStringLiteral(" Молоко 3,2% ");
  EXPECT_EQ(r.GetTovName(true), QStringLiteral(" Молоко 3,2% "));
  EXPECT_EQ(r.GetTovName(false), QStringLiteral("Молоко"));
  EXPECT_EQ(TRecMercuryKl::Create01().LocalCode, -1);
  EXPECT_EQ(TRecMercuryDocItem::Create01().InfoPack, QStringLiteral("PP"));
  EXPECT_DOUBLE_EQ(TRecMercuryDocItem::Create01().TovKf, 1);
}

TEST(HubRecords, StatusOfTransfersAndServerDocuments) {
  struct Case {
    int32_t n, type, st, st_i, st_p;
    double sum, d, d_i, d_p;
    const char16_t* vnk;
    const char16_t* hub;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 0, 100, 0, 0, 0, u"На сервере", u""},
      {0, 4, 1, 1, 1, 100, 100, 100, 100, u"На сервере", u""},
      {-1, 1, 1, 0, 0, 100, 100, 0, 0, u"", u""},
      {5, 1, 0, 0, 0, 100, 100, 0, 0, u"Не проведен", u"Не проведен"},
      {5, 1, 1, 0, 0, 100, 101, 0, 0, u"Проведен", u"Проведен"},  // exactly 1 apart
      {5, 1, 1, 0, 0, 100.3, 99.3, 0, 0, u"Проведен", u"Проведен"},
      {5, 1, 1, 0, 0, 100, 101.5, 0, 0, u"Не совпадает/Проведен", u"Не совпадает/Проведен"},
      {5, 1, 2, 0, 0, -100, 100, 0, 0, u"Проведен", u"Проведен"},  // absolute values
      {5, 4, 0, 1, 1, 100, 0, 100, 100, u"Р+ П+ ", u"Р+ П+ "},
      {5, 4, 0, 0, 1, 100, 0, 102, 100, u"Р ? / Р- П+ ", u"Р ? / Р- П+ "},
      {5, 4, 0, 1, 0, 100, 0, 102, 98.5, u"П ? / Р ? / Р+ П- ", u"П ? / Р ? / Р+ П- "},
      {5, 4, 0, -1, -1, 100, 0, 99, 101, u"Р- П- ", u"Р- П- "},
  };
  for (const Case& c : cases) {
    TRecDocVnk v = TRecDocVnk::CreateNew(Vdok_1{}, 1, c.sum, {}, {}, {}, {}, c.type);
    TRecDocHub h = TRecDocHub::CreateNew();
    h.DocType = c.type;
    h.Sum = c.sum;
    for (THubSide* s : {static_cast<THubSide*>(&v), static_cast<THubSide*>(&h)}) {
      s->DocN_tt = c.n;
      s->DocStatus_tt = c.st;
      s->DocStatus_tt_i = c.st_i;
      s->DocStatus_tt_p = c.st_p;
      s->DocSum_tt = c.d;
      s->DocSum_tt_i = c.d_i;
      s->DocSum_tt_p = c.d_p;
    }
    EXPECT_EQ(v.StatusInfo(), QString::fromUtf16(c.vnk)) << c.n << " " << c.type << " " << c.sum;
    EXPECT_EQ(h.StatusInfo(), QString::fromUtf16(c.hub)) << c.n << " " << c.type << " " << c.sum;
  }
}

TEST(HubRecords, OtherPartyAndSignOfOwnType4) {
  ScopedGlobals g;
  globals().DiscountShopCode = QStringLiteral("05");
  const struct {
    const char* i;
    const char* p;
    int32_t type;
    const char* other;
    double sign;
  } cases[] = {{"05", "07", 4, "Склад", -1},
               {"07", "05", 4, "Магазин", 1},
               {"05", "05", 1, "Магазин", 1},
               {"07", "08", 4, "", 1},
               {"5", "07", 4, "", 1}};
  for (const auto& c : cases) {
    TRecDocHub h = TRecDocHub::CreateNew();
    h.ICode = QString::fromLatin1(c.i);
    h.PCode = QString::fromLatin1(c.p);
    h.IName = QStringLiteral("Магазин");
    h.PName = QStringLiteral("Склад");
    h.DocType = c.type;
    EXPECT_EQ(h.DopInfo(), QString::fromUtf8(c.other)) << c.i << c.p;
    EXPECT_DOUBLE_EQ(h.IsType4(), c.sign) << c.i << c.p;
  }
}

TEST(HubRecords, SalesLogLinesAndCardSales) {
  TNklLogElem e = TNklLogElem::Create02();
  EXPECT_EQ(e.Rec.WorkCode(), 1);
  EXPECT_EQ(e.Rec.KlCode(), 1001);
  EXPECT_EQ(test::toHex(e.Rec.data() + 203, 4), QStringLiteral("01 00 00 00"));
  EXPECT_EQ(test::toHex(e.Rec.data() + 271, 4), QStringLiteral("E9 03 00 00"));
  const struct {
    double itSum;
    bool flagCen;
    bool del;
    const char16_t* status;
  } cases[] = {{0.005, false, true, u"отмена док-та"},
               {-0.01, true, true, u"отмена док-та"},
               {0.02, true, false, u"изменение цен в документе"},
               {-500, false, false, u"изменение док-та"}};
  for (const auto& c : cases) {
    e.ItSum = c.itSum;
    e.FlagCen = c.flagCen;
    EXPECT_EQ(e.IsDel(), c.del) << c.itSum;
    EXPECT_EQ(e.GetStatus(), QString::fromUtf16(c.status)) << c.itSum;
  }
  EXPECT_DOUBLE_EQ(e.ProcSale(), 0);
  e.Rec.setUCen(200);
  e.Rec.setRCen(150);
  EXPECT_DOUBLE_EQ(e.ProcSale(), 25);
  e.Rec.setPrim(QStringLiteral("SN=12345,UIN=ab-7"));
  EXPECT_EQ(e.GetSN(), QStringLiteral("12345"));
  EXPECT_EQ(e.GetUIN(), QStringLiteral("ab-7"));
  e.Rec.setPrim(QStringLiteral("X=1"));
  EXPECT_EQ(e.GetSN(), QString());

  TDisSale d;
  d.setSum(1000);
  d.setProc(7);
  EXPECT_DOUBLE_EQ(TDisSaleElem::Create01(d).SumSale, 930);
  EXPECT_EQ(nonZeroOutside(TDisSaleElem::CreateNull().Rec, 0, 0), 0);
}

TEST(HubRecords, EmptyLogLineSetsOnlyTheDefaultClientAndWork) {
  const TNklLogElem e = TNklLogElem::Create02();
  int outside = 0;
  for (int i = 0; i < TNklLog::kSize; ++i)
    if (!(i >= 203 && i < 207) && !(i >= 271 && i < 275) && e.Rec.data()[i] != 0) ++outside;
  EXPECT_EQ(outside, 0);
  EXPECT_DOUBLE_EQ(e.ItSum, 0);
  EXPECT_FALSE(e.FlagCen);
}

TEST(StaffRecords, NamesStatusesAndDefaults) {
  const struct {
    const char16_t *last, *first, *middle, *full;
  } names[] = {{u"Иванов", u"Иван", u"", u"Иванов Иван"},
               {u"", u"Иван", u"Петрович", u"Иван Петрович"},
               {u"Иванов", u"Иван", u"Петрович", u"Иванов Иван Петрович"},
               {u"", u"", u"", u""}};
  for (const auto& n : names) {
    TRecWorker w = TRecWorker::CreateNew();
    w.LastName = QString::fromUtf16(n.last);
    w.FirstName = QString::fromUtf16(n.first);
    w.MiddleName = QString::fromUtf16(n.middle);
    EXPECT_EQ(w.FullName(), QString::fromUtf16(n.full));
  }
  const char16_t* statuses[] = {u"", u"Больничный", u"Отпуск б/с", u"Отпуск", u"Выходной", u""};
  for (int s = 0; s <= 5; ++s) {
    TRecWorker w;
    w.Status = s;
    EXPECT_EQ(w.GetStatusName(), QString::fromUtf16(statuses[s])) << s;
  }
  EXPECT_EQ(TRecInvZag::Create01().Status, 1);
  EXPECT_EQ(TRecInvZag::Create01().Sek, 1);

  ScopedGlobals g;
  globals().DiscountShopCode = QStringLiteral("05");
  sys::ScopedManualTime time(kNow);
  const TRecCRM c = TRecCRM::Create01();
  EXPECT_EQ(c.Shop, QStringLiteral("05"));
  EXPECT_EQ(c.Work, QStringLiteral("примерка"));
  EXPECT_DOUBLE_EQ(c.Dat, fromQDate(kNow.date()));
  EXPECT_DOUBLE_EQ(c.DepoDat, fromQDate(kNow.date()));
  EXPECT_DOUBLE_EQ(TRecOrder::CreateNull().REG_TIME, fromQDateTime(kNow));
}

TEST(SalesForceRecords, ReferenceRowsAndTheirLines) {
  const TRecKUB a = TRecKUB::CreateNewPlus(QStringLiteral("1502"), QStringLiteral("Номенклатура"),
                                           QStringLiteral("1234"), QStringLiteral("Сок яблочный __ "));
  EXPECT_EQ(a.CODE_TESSOR, QStringLiteral("0000001234"));
  EXPECT_EQ(a.UNIQ_INDEX, QStringLiteral("Номенклатура:1502"));
  EXPECT_EQ(a.REPRESENTATION, QStringLiteral("Номенклатура:1502 Сок яблочный"));
  EXPECT_EQ(a.GetString(),
            QStringLiteral("Номенклатура:1502^0000001234^1502^^Номенклатура^1502^Номенклатура^Номенклатура:1502 Сок "
                           "яблочный^"));
  EXPECT_EQ(
      TRecKUB::CreateNewPlus(QStringLiteral("1"), QStringLiteral("К"), QStringLiteral("12345678901"), {}).CODE_TESSOR,
      QStringLiteral("12345678901"));
  const TRecKUB b = TRecKUB::CreateNew(QStringLiteral("7"), QString(60, QChar(0x0401)));
  EXPECT_EQ(b.CODE_TESSOR, QString());
  EXPECT_EQ(b.NAMEDATA_US, QString(50, QChar(0x0401)));
  EXPECT_EQ(b.NAMEDATA_CUB, QString(60, QChar(0x0401)));
  // A "^" or line break inside a value cannot add a field or a line.
  const TRecKUB c = TRecKUB::CreateNewPlus(QStringLiteral("9"), QStringLiteral("Клиенты"), QStringLiteral("9"),
                                           QStringLiteral("ООО ^Ромашка^\r\nплюс"));
  const QString line = c.GetString();
  EXPECT_EQ(line.count(QLatin1Char('^')), 8);
  EXPECT_FALSE(line.contains(QLatin1Char('\n')));
  EXPECT_TRUE(line.endsWith(QStringLiteral("Клиенты:9 ООО  Ромашка   плюс^")));
}

// Each field of a reference row is its text cut to the field's own length
// (the code 20 and 100, the kind 100 and 50, the key 100, the padded
// manufacturer's code 20, the representation 200), whatever the lengths of
// the others; texts about the bounds, with letters the code page lacks and
// surrogate pairs.
TEST(SalesForceRecords, EveryReferenceFieldIsCutToItsOwnLength) {
  const QString pair = QString(QChar(0xD83D)) + QChar(0xDE00);
  const QString lacks = QString(QChar(0x0462));
  const QStringList codes = {QString(),
                             QStringLiteral("7"),
                             QString(20, QLatin1Char('1')),
                             QString(21, QLatin1Char('1')),
                             lacks + QString(19, QLatin1Char('2')),
                             QString(18, QLatin1Char('3')) + pair,
                             QString(19, QLatin1Char('3')) + pair,
                             QString(100, QLatin1Char('4')),
                             QString(99, QLatin1Char('4')) + lacks + pair,
                             QString(101, QLatin1Char('5'))};
  const QStringList kinds = {QStringLiteral("Номенклатура"), QString(50, QChar(0x0401)), QString(51, QChar(0x0401)),
                             QString(49, QChar(0x042F)) + lacks, QString(49, QLatin1Char('a')) + pair,
                             QString(101, QLatin1Char('b'))};
  const QStringList makers = {QString(), QStringLiteral("12"), QString(9, QLatin1Char('9')),
                              QString(10, QLatin1Char('8')), QString(21, QLatin1Char('7')), lacks + pair};
  for (const QString& code : codes)
    for (const QString& kind : kinds) {
      const QString key = kind + QLatin1Char(':') + code;
      const TRecKUB a = TRecKUB::CreateNew(code, kind);
      const std::string at = (kind.left(3) + QLatin1Char(':') + code.left(3)).toStdString() + " " +
                             std::to_string(kind.size()) + "/" + std::to_string(code.size());
      EXPECT_EQ(a.UNIQ_INDEX, ShortText(key, 100)) << at;
      EXPECT_EQ(a.CODE_US, ShortText(code, 20)) << at;
      EXPECT_EQ(a.GUID_US, ShortText(code, 100)) << at;
      EXPECT_EQ(a.NAMEDATA_CUB, ShortText(kind, 100)) << at;
      EXPECT_EQ(a.NAMEDATA_US, ShortText(kind, 50)) << at;
      EXPECT_EQ(a.REPRESENTATION, ShortText(key, 200)) << at;
      EXPECT_EQ(a.CODE_TESSOR, QString()) << at;
      for (const QString& maker : makers) {
        const TRecKUB b = TRecKUB::CreateNewPlus(code, kind, maker, QStringLiteral("Сок "));
        const QString padded = maker.size() < 10 ? QString(10 - maker.size(), QLatin1Char('0')) + maker : maker;
        EXPECT_EQ(b.CODE_TESSOR, ShortText(padded, 20)) << at << " " << maker.size();
        EXPECT_EQ(b.REPRESENTATION, ShortText(key + QStringLiteral(" Сок"), 200)) << at;
        EXPECT_EQ(b.GetString().count(QLatin1Char('^')), 8) << at;
        EXPECT_TRUE(b.UNIQ_INDEX == a.UNIQ_INDEX && b.CODE_US == a.CODE_US && b.GUID_US == a.GUID_US &&
                    b.NAMEDATA_CUB == a.NAMEDATA_CUB && b.NAMEDATA_US == a.NAMEDATA_US)
            << at;
      }
    }
}

// One character the code page lacks (or a pair, or a lone half of one) at
// each place of texts of Latin and Cyrillic letters of every length up to
// 26 and 30: "?" there and the rest as it was; a text with nothing to change
// comes back as it was, shared.
TEST(SalesForceRecords, ShortTextsMarkWhatTheCodePageLacksWhereverItStands) {
  const QString plain = QStringLiteral("aZ09АяБбЮЖэщz~ ^\x7f\x01ПрСтуфXY"), mixed = QStringLiteral("ЁёЏі") + plain;
  const QString pair = QString(QChar(0xD83D)) + QChar(0xDE00);
  const QStringList bad = {QString(QChar(0x0462)), QString(QChar(0x0400)), QString(QChar(0x0450)),
                           QString(QChar(0x3042)), QString(QChar(0xD83D)), QString(QChar(0xDE00)), pair};
  for (const QString& base : {plain, mixed}) {
    for (qsizetype n = 0; n <= base.size(); ++n) {
      const QString clean = base.left(n);
      const QString same = ShortText(clean, 100);
      EXPECT_EQ(same, clean) << n;
      EXPECT_EQ(same.constData(), clean.constData()) << n;
      for (qsizetype at = 0; at <= n; ++at)
        for (const QString& b : bad) {
          const QString in = clean.left(at) + b + clean.mid(at);
          const QString want = clean.left(at) + QLatin1Char('?') + clean.mid(at);
          EXPECT_EQ(ShortText(in, 100), want) << n << " " << at << " " << b.size();
          EXPECT_EQ(ShortText(in, int(at)), clean.left(at)) << n << " " << at;
        }
    }
  }
}

// Short texts keep what the code page holds, "?" for the rest (one for a
// surrogate pair), cut to their length: the letters А..я and the code
// page's other Cyrillic letters stay, the ones it lacks do not.
TEST(SalesForceRecords, ShortTextsKeepWhatTheCodePageHolds) {
  const struct {
    QString in;
    int len;
    QString want;
  } cases[] = {
      {QStringLiteral("АЯаяЁё"), 10, QStringLiteral("АЯаяЁё")},
      {QString(QChar(0x040F)) + QChar(0x0409) + QChar(0x0456), 10,
       QString(QChar(0x040F)) + QChar(0x0409) + QChar(0x0456)},
      {QStringLiteral("Ая") + QChar(0x0450) + QChar(0x0462) + QChar(0x0400), 10, QStringLiteral("Ая???")},
      {QStringLiteral("Код ") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("?"), 10, QStringLiteral("Код ??")},
      {QStringLiteral("Абвгдеж"), 5, QStringLiteral("Абвгд")},
      {QStringLiteral("Аб") + QChar(0x4E2D) + QStringLiteral("вгдеж"), 5, QStringLiteral("Аб?вг")},
      {QStringLiteral("x^y"), 3, QStringLiteral("x^y")},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortText(c.in, c.len), c.want) << c.in.toStdString();
}

TEST(SalesForceRecords, MovementRows) {
  for (int k = 0; k <= 11; ++k) {
    const QString name = TRecMotion::TypeMotionName(k);
    if (k == 0 || k == 11)
      EXPECT_EQ(name, QStringLiteral("???"));
    else
      EXPECT_NE(name, QStringLiteral("???"));
  }
  EXPECT_EQ(TRecMotion::TypeMotionName(8), QStringLiteral("ПродажиНоменклатурыДистрибьютором"));
  EXPECT_EQ(TRecMotion::TypeMotionName(10), QStringLiteral("СписанияНоменклатурыДистрибьютором"));
  const TRecMotion m =
      TRecMotion::CreateNew(8, QStringLiteral("T1"), QStringLiteral("T2"), fromQDate(QDate(2026, 1, 31)), 1502.8, 12);
  EXPECT_EQ(m.DATE, QStringLiteral("20260131"));
  EXPECT_EQ(m.UNIQ_INDEX_GOODS, QStringLiteral("Номенклатура:1502"));
  EXPECT_EQ(m.GetID(), QStringLiteral("T1^T2^ПродажиНоменклатурыДистрибьютором^20260131^Номенклатура:1502^"));
  EXPECT_EQ(m.GetString(), m.GetID() + QStringLiteral("12.000"));
  EXPECT_TRUE(TRecMotion::CreateNew(3, {}, {}, 0, 1, 2.5).GetString().endsWith(QStringLiteral("^2.500")));
}

TEST(SalesForceRecords, MonthlyArchiveStaysInsideItsMonths) {
  TRecArhMove a = TRecArhMove::CreateNew(100);
  for (int i = 0; i < TRecArhMove::kMonths; ++i) a.M[size_t(i)] = i + 1;  // 1..15
  const struct {
    int32_t ind;
    double kol;
  } cases[] = {{-1, 100}, {0, 101}, {2, 106}, {13, 205}, {14, 205}, {1000, 205}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(a.GetKol(c.ind), c.kol) << c.ind;
  const TRecArhMove last = TRecArhMove::CreateNew(5, 14);
  EXPECT_DOUBLE_EQ(last.M[14], 5);
  EXPECT_DOUBLE_EQ(last.Ost, 0);
  EXPECT_THROW(TRecArhMove::CreateNew(5, 15), std::out_of_range);
  EXPECT_THROW(TRecArhMove::CreateNew(5, -1), std::out_of_range);
}

TEST(HandheldRecords, OrderFileNamesAddressesAndDefaults) {
  const struct {
    const char* name;
    const char *nom, *id1, *id2;
  } files[] = {
      {"15_7_3.xml", "15", "7", "3"}, {"15.xml", "", "", "15"}, {"15_7.xml", "15", "", "7"}, {"order", "", "", ""}};
  for (const auto& f : files) {
    const TRecMiniZ z = TRecMiniZ::CreateNew(QString::fromLatin1(f.name), QStringLiteral("/in/") + f.name, 46000);
    EXPECT_EQ(z.StNom, QString::fromLatin1(f.nom)) << f.name;
    EXPECT_EQ(z.StID1, QString::fromLatin1(f.id1)) << f.name;
    EXPECT_EQ(z.StID2, QString::fromLatin1(f.id2)) << f.name;
  }
  const struct {
    const char16_t *bild, *sub, *apart, *full;
  } adr[] = {{u"5", u"", u"12", u"ул. Мира, д.5, кв.12"},
             {u"5", u"  ", u"", u"ул. Мира, д.5"},
             {u" 7А", u"2", u"", u"ул. Мира, д. 7А, корп.2"},
             {u"", u"", u"", u"ул. Мира"}};
  for (const auto& a : adr) {
    TRecTorgT t = TRecTorgT::Create01();
    t.Adres = QStringLiteral("ул. Мира");
    t.Bild = QString::fromUtf16(a.bild);
    t.SubBild = QString::fromUtf16(a.sub);
    t.Apart = QString::fromUtf16(a.apart);
    EXPECT_EQ(t.FullAdres(), QString::fromUtf16(a.full));
  }
  TRecAdrObj o;
  o.SHORTNAME = QStringLiteral("ул");
  o.OFFNAME = QStringLiteral("Ленина");
  EXPECT_EQ(o.StrName(), QStringLiteral("ул.Ленина"));
  EXPECT_EQ(TRecEscortSV::Create01().CodeTP, -1);

  ScopedGlobals g;
  globals().CurOperCode = 7;
  sys::ScopedManualTime time(kNow);
  const TRecRetItems r = TRecRetItems::Create01();
  EXPECT_EQ(r.OperCode, 7);
  EXPECT_DOUBLE_EQ(r.DTStatus, fromQDateTime(kNow));
  test::ScopedKlients kl;
  kl.add(1004, QStringLiteral("Агент Орлова"));
  const TRecInfoTP tp = TRecInfoTP::CreateNew(1004);
  EXPECT_EQ(tp.NameTP, QStringLiteral("Агент Орлова"));
  EXPECT_EQ(tp.DocIn[6] + tp.DocBlock[0] + tp.DocOk[3], 0);
}

TEST(LogisticsRecords, DirectionLinesWithBadAndMissingRates) {
  ScopedGlobals g;
  const struct {
    const char16_t* line;
    QChar sep;
    const char16_t* name;
    double c1, c2, c3;
  } cases[] = {
      {u"Север;10.5;20;30;", QLatin1Char('.'), u"Север", 10.5, 20, 30},
      {u"Север;10.5;20;30", QLatin1Char('.'), u"Север", 10.5, 20, 0},
      {u"Север;abc;20;30;", QLatin1Char('.'), u"Север", 0, 20, 30},
      {u"Север;;;3;", QLatin1Char('.'), u"Север", 0, 0, 3},
      {u"Север", QLatin1Char('.'), u"Север", 0, 0, 0},
      {u"Юг;1,5;2;3;", QLatin1Char(','), u"Юг", 1.5, 2, 3},
  };
  for (const auto& c : cases) {
    globals().DecimalSeparator = c.sep;
    const TRecTrend t = TRecTrend::Create01(QString::fromUtf16(c.line));
    const QString what = QString::fromUtf16(c.line);
    EXPECT_EQ(t.Name, QString::fromUtf16(c.name)) << what.toStdString();
    EXPECT_DOUBLE_EQ(t.SCost1, c.c1) << what.toStdString();
    EXPECT_DOUBLE_EQ(t.SCost2, c.c2) << what.toStdString();
    EXPECT_DOUBLE_EQ(t.SCost3, c.c3) << what.toStdString();
  }
}

TEST(LogisticsRecords, RouteSheetsAndDefaults) {
  sys::ScopedManualTime time(kNow);
  const TElemPath p = TElemPath::CreateNull();
  EXPECT_EQ(test::toHex(p.Rec.data(), 21).left(14), QStringLiteral("FF FF FF FF 00"));
  EXPECT_EQ(p.Rec.Ind(), -1);
  EXPECT_FALSE(p.Rec.FlagDel());
  EXPECT_DOUBLE_EQ(p.Rec.Dat(), fromQDate(kNow.date()));
  EXPECT_EQ(test::toHex(p.Rec.data() + 13, 8), QStringLiteral("01 00 00 00 01 00 00 00"));
  EXPECT_EQ(nonZeroOutside(p.Rec, 0, 21), 0);

  TElemPath s;
  EXPECT_DOUBLE_EQ(s.Proc(), 0);
  s.Rec.setSumZ(1000);
  s.Rec.setCost(30);
  s.Rec.setCost2(20);
  EXPECT_DOUBLE_EQ(s.Proc(), 5);

  const TRecKlDistr d = TRecKlDistr::Create01();
  EXPECT_EQ(d.Kod, 1001);
  EXPECT_EQ(d.GrKod, 101);
  for (bool day : d.FlagDayR) EXPECT_TRUE(day);
  const TRecNabRep n = TRecNabRep::Create01();
  EXPECT_DOUBLE_EQ(n.KTU_D * n.KTU_R * n.KTU_K, 1);
  EXPECT_EQ(TRecMarsh::CreateNew().CarCode, -1);
  test::ScopedKlients kl;
  kl.add(1004, QStringLiteral("Магазин"));
  EXPECT_EQ(TRecDocNkl::Create01(1, 1004, 2, 0, 0, 3, 0, 0, true, 0).NameKl, QStringLiteral("Магазин"));
}
