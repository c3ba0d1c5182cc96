// The text files of the invoice on screen: the plain ";" file, the Torizel
// and Pelvar files, and the folder choice the partner exports share.
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/text/CodePage.h"
#include "base/Dates.h"
#include "base/messages/FileDialog.h"
#include "base/Globals.h"
#include "base/messages/MessageCatalog.h"
#include "base/NumberText.h"
#include "base/text/SmallPoint.h"
#include "base/SmallProcs.h"
#include "base/text/StrUtils.h"
#include "base/money/Vat.h"
#include "base/text/TextConv.h"
#include "clients/KlientDir.h"
#include "common/StGCollect.h"
#include "docs/invoices/Nakl.h"
#include "exchange/files/invoice/InvoiceExports.h"
#include "exchange/files/invoice/InvoiceTexts.h"
#include "model/clients/KlientLookup.h"
#include "model/docs/NkElem.h"
#include "platform/ini/IniFile.h"
#include "shell/Config.h"
#include "store/records/RecordsClient.h"

namespace lmw {

namespace {

QString configuredExportFolder() {
  const Globals& g = globals();
  return g.DirExport.isEmpty() ? g.DirBase + QStringLiteral("/EXPORT") : g.DirExport;
}

QString txtCodeText(double nn) { return QString::number(static_cast<qint64>(std::trunc(nn))); }

}  // namespace

QString InvoiceExportFolder(const QString& key) {
  const QString def = configuredExportFolder();
  const QString v = WorkstationIni().readString(QStringLiteral("Dirs"), key, def);
  return v.isEmpty() ? def : v;
}

QString AskInvoiceExportFolder(const QString& key) {
  FileRequest r;
  // Any name may be typed: only its folder counts.
  r.kind = FileDialogKind::SaveFile;
  r.confirmOverwrite = false;
  r.start = QDir(InvoiceExportFolder(key)).filePath(QStringLiteral("nil"));
  r.filter = QStringLiteral("Все файлы (*.*)");
  const FileAnswer a = ChooseFile(r);
  if (a.cancelled()) return QString();
  const QString folder = QFileInfo(a.path()).absolutePath();
  WorkstationIni().writeString(QStringLiteral("Dirs"), key, folder);
  return folder;
}

QByteArray InvoiceLinesText(const QStringList& lines) {
  qsizetype total = 0;
  for (const QString& l : lines) total += l.size() + 2;
  // Each character is one byte of the page: the file is encoded in place.
  QByteArray out(total, Qt::Uninitialized);
  char* o = out.data();
  for (const QString& l : lines) {
    cp::toCp1251(l, o);
    o += l.size();
    *o++ = '\r';
    *o++ = '\n';
  }
  return out;
}

bool SafeNamePart(const QString& part) {
  return !part.contains(QLatin1Char('/')) && !part.contains(QLatin1Char('\\')) && !part.contains(QStringLiteral(".."));
}

QStringList InvoiceTxtLines(const TNakl& nk) {
  const Globals& g = globals();
  QStringList out;
  const TStGCollect& body = nk.StGBody();
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    // The name never splits the line, and a leading quote stays the name's.
    out << SeparatedFileText(TrimStrMode(BlankSeparators(t.name(), QLatin1Char(';')), 5), QLatin1Char(';')) +
               QStringLiteral("; ;") + FmtNumPoint(1, g.DigCen, t.czg()) + QLatin1Char(';') +
               FmtNumPoint(1, g.DigitsKol, t.kol()) + QLatin1Char(';') + txtCodeText(t.nn()) + QStringLiteral(";0;") +
               FmtNumPoint(1, g.DigCen, t.cen()) + QLatin1Char(';');
  }
  return out;
}

void ExportToTxt(TNakl& nk) {
  const QString proposed = QStringLiteral("Накладная номер ") + QString::number(nk.zn.n()) + QStringLiteral(".txt");
  const QString path = AskSaveFileName(nullptr, QStringLiteral("Сохранить"),
                                       QDir(configuredExportFolder()).filePath(proposed), QStringLiteral("*.*"),
                                       QStringLiteral("txt"));
  if (path.isEmpty()) return;
  WriteFileWhole(path, InvoiceLinesText(InvoiceTxtLines(nk)));
  MesInfo(QStringLiteral("Документ успешно сохранен в текстовом файле."));
}

namespace {

// The Torizel file's bytes; where to is given, each block of them is handed
// to it as it is made, and the rest returned.
QByteArray torizelText(const TNakl& nk, FileWrittenWhole* to) {
  const Naklad_1& z = nk.zn;
  const Pk org = DocOrgCard(z.org_code());
  Pk kl;
  AttrKS(z.kod(), kl);
  const QString date = DateToShortStr(EncodeDateSafe(z.d(), z.m(), z.g()));
  const QChar tab(QLatin1Char('\t'));
  // The invoice's own fields open every line: joined and encoded once.
  const QByteArray head = cp::toCp1251(FieldsEachEnded({QString::number(z.n()), date, TrimCtl(org.inn()),
                                                         TrimCtl(org.name()), TrimCtl(kl.inn()), TrimCtl(kl.name()),
                                                         TrimCtl(kl.adress())},
                                                        tab));
  const TStGCollect& body = nk.StGBody();
  QByteArray out("numdoc\tdatadoc\tinnpost\tnamepost\tinnpok\tnamepok\tadrdost\tnameprod\tcodeprod\t"
                 "barcode\tquantity\tprice\tnds\tsummands\tsumma\tgtd\tcountry\r\n");
  // A line at most: the head, four fields of a record (255 bytes each, twice
  // that and two quotes when quoted), a code, five numbers of 160 and the
  // separators.
  const qsizetype most = head.size() + 4 * (2 * 255 + 2) + 24 + 5 * 160 + 16;
  qsizetype size = out.size();
  const auto roomFor = [&](int lines) {
    const qsizetype all = qsizetype(lines) * (head.size() + 200) + most;
    return to ? std::min(all, FileWrittenWhole::kBlock + most) : all;
  };
  out.resize(size + roomFor(body.Count()));
  char* o = out.data() + size;
  // Each line's fields go in as the record holds their bytes (one byte a
  // character), the numbers as FmtNumPoint writes them; a text that holds a
  // separator or opens with a quote as SeparatedFileText writes it.
  const auto field = [&](std::string_view v, char after) {
    // One pass over the bytes: find_first_of looks each byte up in the set
    // with a call of its own.
    const bool plain = std::none_of(v.begin(), v.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; });
    if (!plain || (!v.empty() && v.front() == '"')) {
      const QByteArray q = cp::toCp1251(SeparatedFileText(cp::fromCp1251(v.data(), qsizetype(v.size())), tab));
      std::memcpy(o, q.constData(), size_t(q.size()));
      o += q.size();
    } else {
      std::memcpy(o, v.data(), v.size());
      o += v.size();
    }
    *o++ = after;
  };
  const auto number = [&](int w, int d, double x) {
    const int len = smallpoint::Into(o, w, d, x);
    if (len >= 0) {
      o += len;
    } else {
      const QByteArray n = cp::toCp1251(FmtNumPoint(w, d, x)).left(160);
      std::memcpy(o, n.constData(), size_t(n.size()));
      o += n.size();
    }
    *o++ = '\t';
  };
  VatRate vat(20);
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    size = o - out.data();
    if (to && size >= FileWrittenWhole::kBlock) {
      out.truncate(size);
      to->hand(out);
      size = 0;
    }
    if (out.size() - size < most) {
      out.resize(size + roomFor(body.Count() - i));
      o = out.data() + size;
    }
    std::memcpy(o, head.constData(), size_t(head.size()));
    o += head.size();
    field(TrimStrMode5Cp(t.nameView()), '\t');  // TrimStrMode(name, 5)
    o = smallpoint::WholeInto(o, static_cast<int64_t>(std::trunc(t.nn())));
    *o++ = '\t';
    field(TrimCtlCp(t.name6View()), '\t');
    // Each figure decoded from its record bytes once.
    const double kol = t.kol(), czg = t.czg(), pnds = t.pnds();
    number(5, 3, kol);
    number(5, 2, czg);
    number(2, 2, pnds);
    vat.use(pnds);
    number(4, 2, kol * vat.ndsInSum(czg));  // SumNDSInSum(false, czg, pnds)
    number(4, 2, kol * czg);
    field(TrimCtlCp(t.name4View()), '\t');
    field(TrimCtlCp(t.name3View()), '\r');
    *o++ = '\n';
  }
  out.truncate(o - out.data());
  return out;
}

}  // namespace

QByteArray InvoiceTorizelText(const TNakl& nk) { return torizelText(nk, nullptr); }

void SaveInvoiceTorizel(const TNakl& nk, const QString& path) {
  FileWrittenWhole::save(path, [&](FileWrittenWhole* file) { return torizelText(nk, file); });
}

void ExportToTorizel(TNakl& nk) {
  const QString folder = AskInvoiceExportFolder(QStringLiteral("DirTorizel"));
  if (folder.isEmpty()) return;
  SaveInvoiceTorizel(nk, QDir(folder).filePath(QString::number(nk.zn.n()) + QStringLiteral(".tsv")));
  ShowMessCode(214);
}

TPelvarFile InvoicePelvarFile(const TNakl& nk) {
  const Naklad_1& z = nk.zn;
  const Globals& g = globals();
  Pk kl;
  AttrKS(z.kod(), kl);
  const QString codes = g.ConfigCode == QStringLiteral("Kamvel") ? kl.DogNum() : kl.Prim3();
  const QString sep = QStringLiteral(";");
  // Free texts (the note, the barcode, the declaration, the country) never
  // split a line.
  const auto join = [](const QStringList& fields) {
    QStringList out;
    for (const QString& v : fields) out << SeparatedFileText(v, QLatin1Char(';'));
    return out.join(QLatin1Char(';'));
  };
  TPelvarFile f;
  f.a = TrimCtl(GetDelimPart(codes, 0, sep));
  f.b = TrimCtl(GetDelimPart(codes, 1, sep));
  f.name = f.b + QLatin1Char('_') + f.a + QLatin1Char('_') + QString::number(z.n()) + QStringLiteral(".txt");
  const int32_t number = z.dop_sf_n() >= 1 ? z.dop_sf_n() : z.n();
  const QString date = DateToShortStr(EncodeDateSafe(z.d(), z.m(), z.g()));
  f.lines << join(QStringList{QStringLiteral("0"),
                         f.a,
                         QString::number(z.n()),
                         date,
                         FmtNumDash(4, 2, nk.Summa_czg()),
                         QString::number(number),
                         date,
                         TrimCtl(z.prim())});
  const bool varnet = g.ConfigCode == QStringLiteral("Varnet");
  const TStGCollect& body = nk.StGBody();
  for (int i = 0; i < body.Count(); ++i) {
    const Prihod_2& t = body.As<TNkElem>(i)->tl;
    f.lines << join(QStringList{QString::number(i + 1),
                           TrimCtl(t.name6()),
                           FmtNumPoint(5, 3, t.kol()),
                           FmtNumPoint(4, 2, t.kol() * t.czg()),
                           varnet ? QString() : DateToShortStr(t.dat_real()),
                           TrimCtl(t.name4()),
                           TrimCtl(t.name3()),
                           FmtNumPoint(2, 2, t.pnds())});
  }
  return f;
}

void ExportToPelvar(TNakl& nk) {
  const TPelvarFile f = InvoicePelvarFile(nk);
  // The parts come from the client card: a path in them must not lead the
  // file out of the chosen folder.
  if (!SafeNamePart(f.a) || !SafeNamePart(f.b)) {
    MesError(QStringLiteral("Коды клиента для имени файла содержат недопустимые символы (\"/\", \"\\\" или \"..\"): ") +
             f.name + QStringLiteral(". Файл не записан."));
    return;
  }
  const QString folder = AskInvoiceExportFolder(QStringLiteral("DirPelvar"));
  if (folder.isEmpty()) return;
  WriteFileWhole(QDir(folder).filePath(f.name), InvoiceLinesText(f.lines));
  ShowMessCode(214);
}

}  // namespace lmw
