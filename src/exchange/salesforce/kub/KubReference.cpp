// The system and reference tables of a КУБ package: the package itself,
// the trade points with their addresses, the contractors and agreements,
// the price type, the storage and, last, every object reference the other
// tables made.
#include "clients/KlientDir.h"
#include "exchange/salesforce/shared/SalesForceStorage.h"
#include "exchange/salesforce/kub/KubTables.h"
#include "model/ShortText.h"

namespace lmw::sfa {

namespace {

// Each writer opens one .tbl file in the outbox, puts out a header, then any rows with their
// values in the header's order, and closes the file. The client tables all walk eachClient, which
// asks clientExported, so they describe the same clients as long as no client code is added
// between them. Ids put into rows are also registered through addRef. Those references gather in
// the shared state S, and WriteObjectsReferences puts them out, so it has to run after the other
// writers.
const QString kub_kPoint = QStringLiteral("ТорговыеТочкиДистрибьюторов");
const QString kub_kAddr = QStringLiteral("ФизическиеАдреса");
const QString kub_kContr = QStringLiteral("Контрагенты");
const QString kub_kAgree = QStringLiteral("ДоговорыКонтрагентов");
const QString kub_kPrice = QStringLiteral("ТипыЦен");
const QString kub_kStore = QStringLiteral("МестаХранения");

// The kind keeps objects apart that share a code: client 1520 is a trade point, an address, a
// contractor and an agreement, with four different ids. addRef joins kind and code the same way,
// so both must get the same pair.
QString kub_id(const QString& kind, const QString& code) { return kind + QLatin1Char(':') + code; }

// A row with its hash over the row's own text.
QString kub_hashed(const QStringList& values) {
  // The hash covers the separators too: values a and b give "a^b^", and that whole text is hashed.
  // HASHCODE is therefore the last column, and a caller passes one value fewer than its header
  // names.
  const QString row = TblRow(values);
  return row + TblValue(HashMD5(row));
}

void kub_header(TblWriter& f, const char* names) { f.line(QString::fromLatin1(names)); }

}  // namespace

void KubTables::WriteSystemInfo() {
  TblWriter f(path(QStringLiteral("SystemInfo")));
  kub_header(f, "SYSTEMID^RELEASEUS^RELEASEPLATFORM^ID_TERRITORY^PACKAGENUMBER^");
  // PakNum must be set before the tables are written, as SendPackage does. It holds the year, the
  // day of the year and the second of the day: second 36000 of day 65 in year 24 gives 2406536000.
  f.line(TblRow({S.SysID, QStringLiteral("2024 R3"), QStringLiteral("1"), S.CodeF, S.PakNum}));
  // Lines wait in the writer's buffer. close() flushes them and raises on a failed write, while
  // the destructor just closes the file and would drop them.
  f.close();
}

void KubTables::WriteConfirmationInfo() {
  TblWriter f(path(QStringLiteral("ConfirmationInfo")));
  kub_header(f, "ID_TERRITORY^SYSTEMID^PACKAGENUMBER^");
  f.line(TblRow({S.CodeF, S.SysID, QStringLiteral("?")}));
  f.close();
}

void KubTables::WriteConfirmationData() {
  TblWriter f(path(QStringLiteral("ConfirmationData")));
  kub_header(f, "OBJECT_NAMEDATA_CUB^OBJECT_GUID_CUB^OBJECT_NAMEDATA_US^OBJECT_GUID_US^");
  f.close();
}

void KubTables::WriteNotAcceptedInfo() {
  TblWriter f(path(QStringLiteral("NotAcceptedInfo")));
  kub_header(f, "OBJECT_NAMEDATA_CUB^OBJECT_GUID_CUB^OBJECT_NAMEDATA_US^OBJECT_GUID_US^");
  f.close();
}

// A client of a chosen group (its top group listed) with a name, or one a
// document or debt table of the package mentions.
bool KubTables::clientExported(int32_t kod, const QString& name) const {
  // A mentioned client passes even with a blank name or outside the groups. The answer depends on
  // the codes gathered so far, so a writer that calls AddCodeKl, as WriteDebetRows does, has to
  // run before the client tables.
  if (S.HasCodeKl(kod)) return true;
  return !name.trimmed().isEmpty() && TestTopGrupInList(kod, S.SetGrK);
}

// Each exported client in the order of the mode, with its code text, its
// name (100 characters) and its address.
void KubTables::eachClient(const std::function<void(int32_t, const QString&, const QString&, const QString&)>& fn) {
  salesForceStorage().Clients([&](const SfaClient& c) {
    const QString name = ShortText(c.Name, 100);
    if (clientExported(c.Kod, name)) fn(c.Kod, QString::number(c.Kod), name, c.Adress);
  });
}

void KubTables::WriteCustomersShops() {
  TblWriter f(path(QStringLiteral("CustomersShops")));
  kub_header(
      f,
      "UNIQ_INDEX_OBJECT^UNIQ_INDEX_SALECHANNEL^UNIQ_INDEX_TYPE^UNIQ_INDEX_GOODSDIVISION^UNIQ_INDEX_ADRESS^CODE_US^"
      "NAME^SHORTNAME^ISDELETED^ISNOTEXISTS^NOTUSE^ADRESS^CONTACTPERSON^TELEFONE^ANNOTATION^SQUARE^GLN^SHOPNAME^"
      "WORKTIME^DELIVERYTIMEFROM^DELIVERYTIMETO^LATITUDE^LONGITUDE^HASHCODE^");
  const QString z = QStringLiteral("0");
  eachClient([&](int32_t, const QString& code, const QString& name, const QString& adress) {
    // These are 23 values for 24 columns, matched by position, with the hash as the last. Sales
    // channel, type and goods division stay empty, while the columns from contact person to
    // longitude get "0".
    f.line(kub_hashed({kub_id(kub_kPoint, code),
                       QString(),
                       QString(),
                       QString(),
                       kub_id(kub_kAddr, code),
                       code,
                       name,
                       name,
                       z,
                       z,
                       z,
                       adress,
                       z,
                       z,
                       z,
                       z,
                       z,
                       z,
                       z,
                       z,
                       z,
                       z,
                       z}));
    addRef(code, kub_kPoint);
    addRef(code, kub_kAddr);
  });
  f.close();
}

void KubTables::WriteTerritoryCustomersShops() {
  TblWriter f(path(QStringLiteral("TerritoryCustomersShops")));
  kub_header(f, "UNIQ_INDEX_OBJECT^ID_TERRITORY^");
  eachClient([&](int32_t kod, const QString& code, const QString&, const QString&) {
    // The territory can differ from S.CodeF: GetClientCodeF takes the e-mail text of the client's
    // group card when it contains "RU".
    f.line(TblRow({kub_id(kub_kPoint, code), GetClientCodeF(kod)}));
    addRef(code, kub_kPoint);
  });
  f.close();
}

void KubTables::WriteAgreementsCustomersShops() {
  TblWriter f(path(QStringLiteral("AgreementsOfContractorsCustomersShops")));
  kub_header(f, "UNIQ_INDEX_OBJECT^UNIQ_INDEX_CONTRACTOR^UNIQ_INDEX_AGREEMENTSOFCONTRACTOR^DEFAULTAGREEMENT^");
  eachClient([&](int32_t, const QString& code, const QString&, const QString&) {
    f.line(TblRow({kub_id(kub_kPoint, code), kub_id(kub_kContr, code), kub_id(kub_kAgree, code), QStringLiteral("1")}));
    addRef(code, kub_kPoint);
    addRef(code, kub_kContr);
    addRef(code, kub_kAgree);
  });
  f.close();
}

void KubTables::WriteContractors() {
  TblWriter f(path(QStringLiteral("Contractors")));
  kub_header(f,
             "ID_TERRITORY^UNIQ_INDEX_OBJECT^NAME^FULLNAME^LEGALENTITY^PHYSICALADDRESS^LEGALADDRESS^INN^KODPOEDRPOU^"
             "NUMBEROFCERTIFICATE^SEAL^BUYER^SUPPLIER^NOTUSE^ISDELETED^ISNOTEXISTS^ANNOTATION^HASHCODE^");
  const QString z = QStringLiteral("0"), one = QStringLiteral("1");
  eachClient([&](int32_t, const QString& code, const QString& name, const QString& adress) {
    // NAME gets 25 characters and FULLNAME the up to 100 that eachClient leaves. One address
    // serves as both physical and legal, and the client is marked as a legal entity and a buyer,
    // not a supplier.
    f.line(kub_hashed({S.CodeF, kub_id(kub_kContr, code), name.left(25), name, one, adress, adress, QString(),
                       QString(), QString(), QString(), one, z, z, z, z, QString()}));
    addRef(code, kub_kContr);
  });
  f.close();
}

void KubTables::WriteAgreementsOfContractors() {
  TblWriter f(path(QStringLiteral("AgreementsOfContractors")));
  kub_header(f,
             "ID_TERRITORY^UNIQ_INDEX_OBJECT^UNIQ_INDEX_CONTRACTOR^UNIQ_INDEX_TYPEPRICE^NAME^NUMBER^DATA^TERMOFACTION^"
             "SIGNED^NOTUSE^ISDELETED^ISNOTEXISTS^ANNOTATION^HASHCODE^");
  const QString z = QStringLiteral("0");
  eachClient([&](int32_t, const QString& code, const QString&, const QString&) {
    // Each agreement points at price type "1", the single row that WritePriceTypes makes, so the
    // code has to change in both places together.
    f.line(kub_hashed({S.CodeF, kub_id(kub_kAgree, code), kub_id(kub_kContr, code),
                       kub_id(kub_kPrice, QStringLiteral("1")), QStringLiteral("Договор"), QString(), QString(),
                       QString(), QString(), z, z, z, QString()}));
    addRef(code, kub_kAgree);
    addRef(code, kub_kContr);
    addRef(QStringLiteral("1"), kub_kPrice);
  });
  f.close();
}

namespace {

// Closes the writer itself, so a caller must not write to f afterwards. Registering the reference
// is left to the caller, with the same kind and code it used for object.
void kub_oneRowTable(TblWriter& f, const QString& territory, const QString& object, const QString& name) {
  kub_header(f, "ID_TERRITORY^UNIQ_INDEX_OBJECT^NAME^NOTUSE^ISDELETED^ISNOTEXISTS^ANNOTATION^HASHCODE^");
  const QString z = QStringLiteral("0");
  f.line(kub_hashed({territory, object, name, z, z, z, QString()}));
  f.close();
}

}  // namespace

void KubTables::WritePriceTypes() {
  TblWriter f(path(QStringLiteral("PriceTypes")));
  kub_oneRowTable(f, S.CodeF, kub_id(kub_kPrice, QStringLiteral("1")), QStringLiteral("Цена"));
  addRef(QStringLiteral("1"), kub_kPrice);
}

void KubTables::WriteStorages() {
  TblWriter f(path(QStringLiteral("Storages")));
  kub_oneRowTable(f, S.CodeF, kub_id(kub_kStore, QStringLiteral("1")), QStringLiteral("Основной склад"));
  addRef(QStringLiteral("1"), kub_kStore);
}

void KubTables::WriteObjectsReferences() {
  TblWriter f(path(QStringLiteral("ObjectsReferencesAndRepresentations")));
  kub_header(f,
             "OBJECT_UNIQ_INDEX^OBJECT_CODE_TESSOR^OBJECT_CODE_US^OBJECT_GUID_CUB^OBJECT_NAMEDATA_CUB^OBJECT_GUID_US^"
             "OBJECT_NAMEDATA_US^OBJECT_REPRESENTATION^");
  // References added since the last flush are still pending; without this step they would be
  // missing from the walk below.
  S.FlushRefs();
  // A row is already finished in the file's code page, so it is written as bytes with only the
  // line end added.
  S.ListTab1.eachRow([&](const KubRefRow& row) { f.line(row.bytes); });
  f.close();
}

}  // namespace lmw::sfa
