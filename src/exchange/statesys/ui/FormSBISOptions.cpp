/*
 * Implements two settings windows and registers them together with the other windows and hooks of
 * this area. Both windows share the signer helpers: signerGroup creates the edits, showSigner
 * fills them, typedSigner reads them back. Each constructor loads the stored options into the
 * controls, and each save button gathers them again and writes through saved(), closing the window
 * on success. The hook set in registerStateSysWindows opens one window or the other by class name,
 * so the names there must match the registered ones.
 */
#include "exchange/statesys/ui/FormSBISOptions.h"
#include "exchange/statesys/ui/FormMercuryHub.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/messages/MessageCatalog.h"
#include "clients/KlientDir.h"
#include "docs/cash/NalExport.h"
#include "docs/ui/ShowErrors.h"
#include "exchange/statesys/alco/Declaration.h"
#include "exchange/statesys/edoc/EdocInstall.h"
#include "exchange/statesys/edoc/EdocOptions.h"
#include "exchange/statesys/ui/FormMarking.h"
#include "shell/WindowRegistry.h"

namespace lmw {

namespace {

// Fills the caller's TSignerEdits with pointers to the new edits. Qt's parent chain owns the
// widgets, the struct just points at them, so this has to run before showSigner or typedSigner,
// which don't test for null.
QGroupBox* signerGroup(QWidget* owner, TSignerEdits& e) {
  auto* box = new QGroupBox(QStringLiteral("Подписант"), owner);
  auto* form = new QFormLayout(box);
  e.EdStatus = new QLineEdit(box);
  e.EdName1 = new QLineEdit(box);
  e.EdName2 = new QLineEdit(box);
  e.EdName3 = new QLineEdit(box);
  form->addRow(QStringLiteral("Должность"), e.EdStatus);
  form->addRow(QStringLiteral("Фамилия"), e.EdName1);
  form->addRow(QStringLiteral("Имя"), e.EdName2);
  form->addRow(QStringLiteral("Отчество"), e.EdName3);
  return box;
}

void showSigner(TSignerEdits& e, const edoc::TSbisSigner& s) {
  e.EdStatus->setText(s.Dolzh);
  e.EdName1->setText(s.Fam);
  e.EdName2->setText(s.Im);
  e.EdName3->setText(s.Otch);
}

edoc::TSbisSigner typedSigner(const TSignerEdits& e) {
  // The values are matched by position: post, surname, first name, patronymic. Reordering the
  // fields of TSbisSigner would silently swap them here.
  return {e.EdStatus->text(), e.EdName1->text(), e.EdName2->text(), e.EdName3->text()};
}

// A failed write keeps the window open with the error shown; true when saved.
template <class F>
bool saved(F write) {
  // Set after write() returns, so an exception leaves it false; then no success message appears
  // and the caller doesn't close the window.
  bool ok = false;
  ShowErrorsOf([&] {
    write();
    ok = true;
  });
  if (ok) MesInfo(QStringLiteral("Настройки успешно сохранены."));
  return ok;
}

}  // namespace

TFormSBISOptions::TFormSBISOptions(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Настройки (СБИС/Европа)"));
  setObjectName(QStringLiteral("FormSBISOptions"));
  auto* lay = new QVBoxLayout(this);
  ValEdCode = new QTableWidget(0, 2, this);
  ValEdCode->setObjectName(QStringLiteral("ValEdCode"));
  ValEdCode->setHorizontalHeaderLabels({QStringLiteral("Код товара"), QStringLiteral("Код покупателя")});
  ValEdCode->horizontalHeader()->setStretchLastSection(true);
  auto* rows = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Добавить строку"), this);
  auto* del = new QPushButton(QStringLiteral("Удалить строку"), this);
  rows->addWidget(add);
  rows->addWidget(del);
  rows->addStretch();
  lay->addWidget(ValEdCode, 1);
  lay->addLayout(rows);
  lay->addWidget(signerGroup(this, Signer));
  ButSave = new QPushButton(QStringLiteral("Сохранить настройки"), this);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  lay->addWidget(ButSave);
  connect(add, &QPushButton::clicked, this, [this] { ValEdCode->insertRow(ValEdCode->rowCount()); });
  connect(del, &QPushButton::clicked, this, [this] {
    // currentRow() is -1 when no cell is current, for example in an empty table; the button then
    // does nothing.
    if (ValEdCode->currentRow() >= 0) ValEdCode->removeRow(ValEdCode->currentRow());
  });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });

  showSigner(Signer, edoc::ReadSigner(QString()));
  for (const auto& [code, value] : edoc::LoadEuropaCodes()) {
    // The row count is the index just past the end, so codes keep their loaded order: the first
    // goes to row 0, the second to row 1. The table takes ownership of the items.
    const int r = ValEdCode->rowCount();
    ValEdCode->insertRow(r);
    ValEdCode->setItem(r, 0, new QTableWidgetItem(code));
    ValEdCode->setItem(r, 1, new QTableWidgetItem(value));
  }
  resize(520, 560);
  FormCreate();
}

void TFormSBISOptions::ButSaveClick() {
  edoc::TCodeList codes;
  for (int r = 0; r < ValEdCode->rowCount(); ++r) {
    // A cell nobody has typed into has no item, as in a row fresh from the add button, so item()
    // can return null and both cells are tested before use.
    const QTableWidgetItem* k = ValEdCode->item(r, 0);
    const QTableWidgetItem* v = ValEdCode->item(r, 1);
    const QString key = k ? k->text() : QString();
    if (key.trimmed().isEmpty()) continue;  // a row without a goods code names nothing
    // Trimming serves the emptiness test alone; the key goes on as typed. A missing buyer's code
    // is kept as an empty string, and a goods code entered twice gives two entries.
    codes.emplace_back(key, v ? v->text() : QString());
  }
  // The close comes last because a window made by addOwned has itself deleted after closing.
  if (saved([&] { edoc::SaveEuropaOptions(typedSigner(Signer), codes); })) close();
}

TFormSBISOptionsTobacco::TFormSBISOptionsTobacco(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Настройки (СБИС)"));
  setObjectName(QStringLiteral("FormSBISOptionsTobacco"));
  auto* lay = new QVBoxLayout(this);
  auto* org = new QHBoxLayout;
  ComBoxOrg = new QComboBox(this);
  ComBoxOrg->setObjectName(QStringLiteral("ComBoxOrg"));
  org->addWidget(new QLabel(QStringLiteral("Организация"), this));
  org->addWidget(ComBoxOrg, 1);
  lay->addLayout(org);
  lay->addWidget(signerGroup(this, Signer));
  CBoxUsePrim = new QCheckBox(QStringLiteral("Использовать номер и дату заказа из примечаний  к документу"), this);
  CBoxUseDog = new QCheckBox(QStringLiteral("Использовать номер и дату договора из карточки клиента"), this);
  CBoxUseInvers = new QCheckBox(QStringLiteral("Покупатель из дополнительных реквизитов"), this);
  CBoxNotNDS = new QCheckBox(QStringLiteral("Документы без НДС"), this);
  CBoxMainNum = new QCheckBox(QStringLiteral("Использовать основные номера"), this);
  for (QCheckBox* c : {CBoxUsePrim, CBoxUseDog, CBoxUseInvers, CBoxNotNDS, CBoxMainNum}) lay->addWidget(c);
  ButSave = new QPushButton(QStringLiteral("Сохранить настройки"), this);
  ButSave->setObjectName(QStringLiteral("ButSave"));
  lay->addWidget(ButSave);

  ComBoxOrg->addItem(QStringLiteral("(по умолчанию)"), -1);
  // The card code travels as item data beside the visible name, so reading the choice back doesn't
  // depend on names being unique.
  for (const auto& [name, code] : KlientDir().LoadOrgStrings()) ComBoxOrg->addItem(name, code);
  ComBoxOrg->setCurrentIndex(0);
  const edoc::TSbisOptions o = edoc::ReadSbisOptions(QString());
  CBoxUsePrim->setChecked(o.UsePrim);
  CBoxUseDog->setChecked(o.UseDog);
  CBoxUseInvers->setChecked(o.UseInvers);
  CBoxNotNDS->setChecked(o.NotNDS);
  CBoxMainNum->setChecked(o.MainNum);
  showSigner(Signer, o.signer);
  // Connected after the box is filled: the first addItem makes entry 0 current and emits this
  // signal, which would otherwise run ComBoxOrgChange while the window is still being built.
  connect(ComBoxOrg, &QComboBox::currentIndexChanged, this, [this] { ComBoxOrgChange(); });
  connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
  resize(520, 380);
  FormCreate();
}

void TFormSBISOptionsTobacco::ComBoxOrgChange() {
  // The three basis switches hold for every organisation: not reloaded.
  const edoc::TSbisOptions o = edoc::ReadSbisOptions(edoc::SuffixOfCode(ComBoxOrg->currentData().toInt()));
  // Overwrites whatever is in the signer edits and the two switches below, so changes typed for
  // the previous organisation are dropped unless they were saved first.
  showSigner(Signer, o.signer);
  CBoxNotNDS->setChecked(o.NotNDS);
  CBoxMainNum->setChecked(o.MainNum);
}

void TFormSBISOptionsTobacco::ButSaveClick() {
  const int code = ComBoxOrg->currentIndex() < 0 ? 0 : ComBoxOrg->currentData().toInt();
  // The record carries all five switches and the signer, including the three that ComBoxOrgChange
  // leaves alone, and is written under the suffix of the organisation now selected.
  edoc::TSbisOptions o;
  o.UsePrim = CBoxUsePrim->isChecked();
  o.UseDog = CBoxUseDog->isChecked();
  o.UseInvers = CBoxUseInvers->isChecked();
  o.NotNDS = CBoxNotNDS->isChecked();
  o.MainNum = CBoxMainNum->isChecked();
  o.signer = typedSigner(Signer);
  if (saved([&] { edoc::SaveSbisOptions(edoc::SuffixOfCode(code), o); })) close();
}

namespace {

// Each window is made owned by the invoice window and frees itself when closed.
template <class W>
void addOwned(shell::WindowRegistry& r, const QString& cls) {
  r.add(cls, 28, [](QObject* owner, const QVariantList&) -> QObject* {
    // The cast gives null when the owner isn't a widget; the window then has no parent, and
    // closing it is what frees it.
    auto* w = new W(qobject_cast<QWidget*>(owner));
    // Without this attribute closing would just hide the window, and each opening would leave
    // another one in memory until its owner goes. Don't keep a pointer to the window past its
    // closing.
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    return w;
  });
}

}  // namespace

void registerStateSysWindows(shell::WindowRegistry& r) {
  addOwned<TFormSBISOptions>(r, QStringLiteral("TFormSBISOptions"));
  addOwned<TFormSBISOptionsTobacco>(r, QStringLiteral("TFormSBISOptionsTobacco"));
  edoc::InstallEdocWriters();
  registerMarkingWindows(r);
  registerVetWindows(r);
  alco::InstallDeclaration();
  // The hook keeps the registry's address, not a copy, so the registry must live as long as the
  // hook may be called. True picks the window with the goods codes, false the one set per
  // organisation.
  nalXmlHooks().options = [reg = &r](QObject* owner, bool europa) {
    const QString cls = europa ? QStringLiteral("TFormSBISOptions") : QStringLiteral("TFormSBISOptionsTobacco");
    shell::ShowWindow(reg->create({cls, 28, {}, owner, {}}));
  };
}

}  // namespace lmw
