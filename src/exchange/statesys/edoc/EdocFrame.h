#pragma once
// What every tax e-document for the document operator shares: the snapshot
// of the open invoice a writer works from, the settings of Global.ini [UPD],
// the file identifier, the header, the participant and signer blocks, the
// value formats, and the saving of the file under a temporary name.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/text/Xml1251Writer.h"
#include "model/clients/RecGrupDolg.h"
#include "store/records/RecordsClient.h"
#include "store/records/RecordsDocs.h"

namespace pugi {
class xml_node;
class xml_document;
}  // namespace pugi

namespace lmw {
class TNakl;
namespace ini {
class IniFile;
}
}  // namespace lmw

namespace lmw::edoc {

// The open invoice as the writers read it: the header, the lines in the
// window's order, the cards, and what a correction needs of its source.
struct TEdocSnapshot {
  Naklad_1 zn;
  std::vector<Prihod_2> lines;
  Pk client = Pk::empty(), org = Pk::empty(), group = Pk::empty();
  QString config;  // the customer configuration code
  // A correction: the source header and each line's source line (same index).
  Naklad_1 primeZn;
  std::vector<Prihod_2> prime;
};

// The header, lines and cards of the open invoice, read at the click: a
// writer works on this copy and never changes the invoice.
TEdocSnapshot Snapshot(const TNakl& nk);

// The moment and identity of one export: two exports, two GUIDs.
struct TEdocRun {
  QDateTime now;
  QString guid;  // 36 characters, upper case, no braces
  static TEdocRun Fresh();
};

// Global.ini [UPD] as the writers read it for one organisation suffix: a
// key with the suffix falls back to the key without it.
struct TUpdSettings {
  bool UseInvers = false, NotNDS = false, UsePrim = true, UseDog = true, MainNum = false;
  QString Dolzh, Fam, Im, Otch;  // Должность, Фамилия, Имя, Отчество
};
TUpdSettings ReadUpdSettings(const ini::IniFile& ini, const QString& suffix);
// "-" and the organisation card's code; empty without a card (kod -1).
QString OrgSuffix(const Pk& org);

// The trimmed and cut client card of the transfer documents, then the
// fallbacks (an empty full name takes the name, empty additional details
// take the main ones).
void NormaliseCard(Pk& c);
// Trims and cuts only (20 characters of INN and KPP, 100 of names and
// addresses); an empty full name takes the name.
void TrimCard(Pk& c);

// prefix + receiver + "_" + sender + "_" + yyyymmdd + "_" + GUID; the two
// identifiers lose whatever would make the name leave its folder.
QString IdFile(const QString& prefix, const QString& receiver, const QString& sender, const TEdocRun& run);
// dop_sf_n when it is 1 or more, else n.
int32_t DocNumber(const Naklad_1& z);
QDate DocDate(const Naklad_1& z);

// ---- values ----
QString Dmy(const QDate& d);          // dd.mm.yyyy
QString DmyOf(double tdatetime);      // the same of a stored date-time
QString Hms(const QTime& t);          // hh.nn.ss
QString Kol3(double v);               // 3 decimals
QString Money2(double v);             // 2 decimals
QString Rate0(double v);              // no decimals
QString GoodsName(const Prihod_2& t);  // trailing blanks and underscores removed
QString GoodsCode(const Prihod_2& t);  // the whole part of nn

// ---- the tree ----
// Sets (or adds) an attribute from a text; every attribute is written even
// when empty. Characters XML 1.0 does not allow (control characters such as
// the GS separator of a marking code) are left out: no reader takes them,
// not even as references.
void Attr(XmlNode n, const char* name, const QString& value);
void Text(XmlNode n, const QString& value);
// FmtNumPoint(w, d, x) (and an ASCII suffix), and a whole number, as an
// attribute or a text: a writer's document puts their digits in as they are
// made.
void AttrNum(XmlNode n, const char* name, int w, int d, double x, char suffix = 0);
void AttrInt(XmlNode n, const char* name, int64_t v);
void TextNum(XmlNode n, int w, int d, double x);
// A record's field as its Windows-1251 bytes: what Attr and Text write of
// the field's text, without the text between.
void AttrCp(XmlNode n, const char* name, std::string_view cp1251);
void TextCp(XmlNode n, std::string_view cp1251);
// Attr and Text of a literal of the format (UTF-8): a writer's document
// converts it once.
void AttrLit(XmlNode n, const char* name, const char* utf8);
// A child with only a text (TextCp, Text of a literal, TextNum), made in one
// go in a writer's document.
void LeafCp(XmlNode parent, const char* name, std::string_view cp1251);
void LeafLit(XmlNode parent, const char* name, const char* utf8);
void LeafNum(XmlNode parent, const char* name, int w, int d, double x);
// LeafCp of each value, in order.
void LeafsCp(XmlNode parent, const char* name, const std::vector<std::string_view>& cp1251);
// GoodsName of such bytes.
std::string_view GoodsNameCp(const Prihod_2& t);

// The transfer documents' root, СвУчДокОбор with the operator and
// Документ with its attributes; returns Документ.
struct TUpdHead {
  QString prefixVersion, knd, function, poFact, naimDok;  // ВерсФорм, КНД, Функция, ПоФактХЖ, НаимДокОпр
};
XmlNode UpdHeader(XmlNode doc, const QString& idFile, const QString& sender, const QString& receiver,
                         const TUpdHead& h, const Pk& org, const TEdocRun& run);
// The texts of the transfer documents' Документ.
extern const char* const kPoFactUpd;
extern const char* const kNaimDokUpd;

// A participant: ИдСв with СвИП/ФИО (a 12-character deciding INN) or
// СвЮЛУч, then Адрес → АдрИнф "643" (→ АдрРФ with the INN's region when the
// card has no address). organisation forces СвЮЛУч (the retail chain's form).
void Participant(XmlNode parent, const QString& inn, const QString& kpp, const QString& name,
                 const QString& adres, const QString& decidingInn, bool organisation = false);
// The seller, shipper, consignee and buyer of the plain transfer document
// (the card completed as the setting UseInvers says).
void UpdParticipants(XmlNode svSchFakt, const Pk& org, Pk client, bool useInvers);
// ИнфПолФХЖ1 with the consignee's GLN when the card's barcode has 13 characters.
void ConsigneeGln(XmlNode svSchFakt, const Pk& client);
// Подписант with the ЮЛ or ИП form; ОблПолн as given; the patronymic only
// when there is one.
void Signer(XmlNode doc, const Pk& org, const TUpdSettings& s, const QString& oblPoln, bool forceOrg = false);
// The signer's surname and first name, which no receiver goes without.
QStringList MissingSigner(const TUpdSettings& s);

// ---- the details a receiver cannot do without ----
// A card named for a message: what + « name » + (код N); "(карточки нет)"
// when none was found.
QString CardOf(const QString& what, const Pk& c);
// What is wrong with a participant's INN for the forms it may take
// (digits: 10, 12, or 0 for either); empty when it will do.
QString InnProblem(const QString& role, const QString& inn, const QString& card, int digits = 0);
// The seller's INN and name on the organisation card (an empty full name
// takes the name) and the buyer's INN on its card: one message per detail
// missing, each naming its card.
QStringList MissingParties(const Pk& org, int sellerDigits, const Pk& buyer, const QString& buyerCard,
                           int buyerDigits = 0);
// Shows the messages in one box, with "Файл не записан."; true when there
// were none, so the export goes on.
bool NothingMissing(const QStringList& missing);
// The organisation card as the writers use it: an empty full name takes
// the name.
Pk SellerCard(const Pk& org);

// ---- the file ----
// The tree as the operator wants it (windows-1251, indented), written under
// a name without ".xml" and renamed, so the operator's software never takes a
// half-written file. folder + "/" + idFile + ".xml"; raises fs::IoError.
QString SaveEdoc(const pugi::xml_document& doc, const QString& folder, const QString& idFile);
// The same of the bytes a writer made.
QString SaveEdoc(const QByteArray& bytes, const QString& folder, const QString& idFile);
// The same for bytes already made.
void SaveFileAtomically(const QString& path, const QByteArray& bytes);

// The shared settings: Global.ini, COMMON/ip.ini.
ini::IniFile& UpdIni();
QString CommonFile(const QString& name);

}  // namespace lmw::edoc
