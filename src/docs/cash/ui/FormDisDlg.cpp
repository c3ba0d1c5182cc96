/*
 * Builds the card entry dialog, the card owner window and the administrator's discount prompt. The
 * entry dialog reduces whichever tab is used to one string in ResultText: raw card text, "card"
 * plus a number, "tel" plus a phone, or "admin-card". The owner window edits or activates one
 * card, chosen by the process-wide state behind disCardState(), which has to be filled before
 * Prepare() runs. Both windows own a TCardServer, whose status() describes the latest request and
 * so is read right after it. Both also compare a code typed from an SMS with one generated here
 * before moving on.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/Globals.h"
#include "base/messages/MessageBox.h"
#include "docs/cash/ui/CashWindows.h"
#include "model/journals/OperList.h"
#include "platform/sys/Clock.h"

namespace lmw {

namespace {
void info(const QString& text) { ShowMessage({QStringLiteral("Сообщение !"), text, MsgIcon::Information}); }
// The dialog's requests: a transport error is shown, the status decides the rest.
void afterRequest(const TCardServer& s, bool sms) {
  // For an SMS request the transport text is held back, so a failed send is reported once, by the
  // status branch below, and not twice.
  if (!s.lastError().isEmpty() && !sms) info(s.lastError());
  if (s.status() == 200) {
    if (sms) info(QStringLiteral("Сообщение с кодом доступа отправлено."));
  } else {
    CardServerMessage(CardServerError());
  }
}
}  // namespace

// The tabs are independent routes to finish(); they share the server object and little else. The
// widgets of the owner tab are created even when showFio is false, so the connections below need
// no null checks.
TFormDisDlg::TFormDisDlg(QWidget* parent, bool showFio, net::HttpClient& http) : QDialog(parent), server_(http) {
  setWindowTitle(QStringLiteral("Ввод номера дисконтной карты"));
  // finish() stores its answer in the object and then closes the dialog, so closing must not
  // delete it before the answer is read.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* v = new QVBoxLayout(this);
  PageC = new QTabWidget(this);
  v->addWidget(PageC);
  auto page = [this](const QString& title) {
    auto* w = new QWidget(PageC);
    PageC->addTab(w, title);
    return new QFormLayout(w);
  };
  // The dialog is only the first parent: addRow() moves each button to its tab page. The recursive
  // findChildren() further down still reaches them there.
  auto btn = [this](const QString& t) { return new QPushButton(t, this); };
  // Card.
  QFormLayout* card = page(QStringLiteral("Дисконтная карта"));
  Password = new QLineEdit(this);
  Password->setEchoMode(QLineEdit::Password);
  card->addRow(QStringLiteral("Введите номер дисконтной карты"), Password);
  OKBtn = btn(QStringLiteral("OK"));
  CancelBtn = btn(QStringLiteral("Выход"));
  ButNewCard = btn(QStringLiteral("Новая электронная карта"));
  ButUseAdmin = btn(QStringLiteral("Использовать карту администратора"));
  CBoxAdmin1 = new QCheckBox(QStringLiteral("скидка по карте администратора"), this);
  // The list type is spelled out because the buttons and the check box have different pointer
  // types, from which a bare braced list could not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{OKBtn, CancelBtn, ButNewCard, ButUseAdmin, CBoxAdmin1}) card->addRow(w);
  // Phone.
  QFormLayout* tel = page(QStringLiteral("Телефон"));
  EdTel = new QLineEdit(this);
  // Ten digits with "_" as the blank. text() leaves blanks out, so a half-typed phone comes back
  // shorter than ten characters and fails the size check before sending.
  EdTel->setInputMask(QStringLiteral("9999999999;_"));
  tel->addRow(QStringLiteral("Введите номер телефона без начальной 8 и +7"), EdTel);
  ButSendSMS = btn(QStringLiteral("Отправить SMS"));
  EdSMS = new QLineEdit(this);
  ButStop = btn(QStringLiteral("Отменить"));
  ButOkTel = btn(QStringLiteral("OK"));
  CBoxAdmin2 = new QCheckBox(QStringLiteral("скидка по карте администратора"), this);
  tel->addRow(ButSendSMS);
  tel->addRow(QStringLiteral("Код из SMS"), EdSMS);
  for (QWidget* w : std::initializer_list<QWidget*>{ButStop, ButOkTel, btn(QStringLiteral("Выход")), CBoxAdmin2}) tel->addRow(w);
  // Owner.
  QFormLayout* fio = page(QStringLiteral("Ф.И.О."));
  EdName1 = new QLineEdit(this);
  EdName2 = new QLineEdit(this);
  EdName3 = new QLineEdit(this);
  DTPBirth = new QDateEdit(this);
  fio->addRow(QStringLiteral("Фамилия"), EdName1);
  fio->addRow(QStringLiteral("Имя"), EdName2);
  fio->addRow(QStringLiteral("Отчество"), EdName3);
  fio->addRow(QStringLiteral("Дата рождения"), DTPBirth);
  ButOkFio = btn(QStringLiteral("OK"));
  fio->addRow(ButOkFio);
  fio->addRow(btn(QStringLiteral("Выход")));
  // Index 2 is the owner tab because pages are numbered in the order page() is called; putting
  // another tab before it would hide the wrong one.
  PageC->setTabVisible(2, showFio);
  // Card number.
  QFormLayout* num = page(QStringLiteral("Номер карты"));
  EdNum = new QLineEdit(this);
  num->addRow(QStringLiteral("Номер карты"), EdNum);
  ButFindCard = btn(QStringLiteral("Найти карту"));
  EdTelNum = new QLineEdit(this);
  ButSendSMSNum = btn(QStringLiteral("Отправить SMS"));
  EdSMSNum = new QLineEdit(this);
  ButStopNum = btn(QStringLiteral("Отменить"));
  ButOkNum = btn(QStringLiteral("OK"));
  CBoxAdmin3 = new QCheckBox(QStringLiteral("скидка по карте администратора"), this);
  num->addRow(ButFindCard);
  num->addRow(QString(), EdTelNum);
  num->addRow(ButSendSMSNum);
  num->addRow(QStringLiteral("Код из SMS"), EdSMSNum);
  for (QWidget* w : std::initializer_list<QWidget*>{ButStopNum, ButOkNum, btn(QStringLiteral("Выход")), CBoxAdmin3}) num->addRow(w);
  // Both SMS routes start locked. Sending a code opens its entry field, and a matching code opens
  // the OK button.
  for (QWidget* w : std::initializer_list<QWidget*>{ButOkTel, EdSMS, ButOkNum, EdSMSNum}) w->setEnabled(false);
  // The exit buttons are found by caption, since those on the later tabs have no member. The loop
  // must therefore run after every tab is built, and a button with a changed caption would stop
  // closing the dialog.
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == QLatin1String("Выход")) connect(b, &QPushButton::clicked, this, &QDialog::reject);

  connect(OKBtn, &QPushButton::clicked, this, [this] { finish(Password->text()); });
  // textEdited reports the user's edits but not setText(), so writing the cleaned text back does
  // not run this handler again.
  connect(Password, &QLineEdit::textEdited, this, [this](const QString& t) {
    QString s = t;
    s.replace(QLatin1Char('\r'), QLatin1Char('*')).replace(QLatin1Char('\n'), QLatin1Char('*'));
    if (s != t) Password->setText(s);
    // Length alone marks the end of a swipe: at 89 characters the field keeps waiting, and the
    // 90th closes the dialog without a click on OK.
    if (s.size() >= 90) finish(s);  // a completed swipe
  });
  // Enter adds no character to a line edit, so the "*" that replaces a line break is appended by
  // hand. The length is tested again here because setText() does not emit textEdited: 89
  // characters plus the "*" make 90 and finish the swipe.
  connect(Password, &QLineEdit::returnPressed, this, [this] {
    Password->setText(Password->text() + QLatin1Char('*'));
    if (Password->text().size() >= 90) finish(Password->text());
  });
  connect(ButUseAdmin, &QPushButton::clicked, this, [this] {
    if (ShowMessage({QStringLiteral("Внимание"), QStringLiteral("Использовать карту администратора ?"), MsgIcon::Warning,
                     MsgButtons::YesNo, MsgResult::No}) == MsgResult::Yes)
      finish(QStringLiteral("admin-card"));
  });
  // The number, not the status, decides whether the dialog closes: 3000001 yields "card3000001",
  // while 3000000 or less leaves it open.
  connect(ButNewCard, &QPushButton::clicked, this, [this] {
    const int32_t n = server_.NewVirtualCard();
    if (server_.status() != 200) CardServerMessage(CardServerError());
    if (n > 3000000) finish(QStringLiteral("card") + QString::number(n));
  });
  connect(ButSendSMS, &QPushButton::clicked, this, [this] {
    if (EdTel->text().trimmed().size() != 10) {
      info(QStringLiteral("Требуется указать корректный номер телефона."));
      return;
    }
    CodeSMS = NewSmsCode();
    // The phone is locked while a code is pending, so the number ButOkTel returns is the one the
    // code was sent to. ButStop is the way back, also after a failed send.
    EdTel->setEnabled(false);
    EdSMS->clear();
    EdSMS->setEnabled(true);
    ButOkTel->setEnabled(false);
    ButSendSMS->setEnabled(false);
    server_.SendSms(EdTel->text(), CodeSMS);
    afterRequest(server_, true);
  });
  // The empty check matters because CodeSMS is empty before a send and after ButStop, when an
  // emptied field would otherwise count as a match. The button is enabled first because click()
  // does nothing on a disabled one.
  connect(EdSMS, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!CodeSMS.isEmpty() && t == CodeSMS) {
      ButOkTel->setEnabled(true);
      ButOkTel->click();
    }
  });
  connect(ButOkTel, &QPushButton::clicked, this, [this] { finish(QStringLiteral("tel") + EdTel->text()); });
  connect(ButStop, &QPushButton::clicked, this, [this] {
    // Once the code is forgotten, an SMS that arrives late no longer matches; the next send
    // generates a new code.
    CodeSMS.clear();
    EdSMS->clear();
    EdSMS->setEnabled(false);
    EdTel->setEnabled(true);
    ButOkTel->setEnabled(false);
    ButSendSMS->setEnabled(true);
  });
  // Surname and first name are required, the patronymic is optional. The search key is the names
  // joined without spaces in upper case plus the birth date: "аб", "вг", "де" and 5 March 1980
  // give "АБВГДЕ19800305". With a required name missing no request is made, and the answer stays
  // empty and reads as not found.
  connect(ButOkFio, &QPushButton::clicked, this, [this] {
    QString answer;
    const QString n1 = EdName1->text().trimmed(), n2 = EdName2->text().trimmed();
    if (!n1.isEmpty() && !n2.isEmpty()) {
      answer = server_.FindByOwner((n1 + n2 + EdName3->text().trimmed()).toUpper() +
                                   DTPBirth->date().toString(QStringLiteral("yyyyMMdd")));
      if (server_.status() != 200) CardServerMessage(CardServerError());
    }
    if (!answer.isEmpty())
      finish(QStringLiteral("card") + answer);
    else
      info(QStringLiteral("Дисконтная карта не найдена !!!"));
  });
  connect(ButFindCard, &QPushButton::clicked, this, [this] {
    // Cleared first, so a failed lookup cannot leave the phone of the previously found card in the
    // field.
    EdTelNum->clear();
    const QString answer = server_.FindByNumber(EdNum->text().trimmed());
    if (server_.status() == 200 && answer.size() == 10)
      EdTelNum->setText(answer);
    else
      info(QStringLiteral("Дисконтная карта не найдена или к дисконтной карте не привязан телефон !"));
  });
  connect(ButSendSMSNum, &QPushButton::clicked, this, [this] {
    if (EdTelNum->text().trimmed().size() != 10) {
      info(QStringLiteral("Требуется указать корректный номер телефона."));
      return;
    }
    CodeSMSNum = NewSmsCode();
    // Locking the number keeps the card that ButOkNum returns the same as when the code was sent.
    EdNum->setEnabled(false);
    ButFindCard->setEnabled(true);
    EdSMSNum->clear();
    EdSMSNum->setEnabled(true);
    ButOkNum->setEnabled(false);
    ButSendSMSNum->setEnabled(false);
    server_.SendSms(EdTelNum->text(), CodeSMSNum);
    afterRequest(server_, true);
  });
  connect(EdSMSNum, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!CodeSMSNum.isEmpty() && t == CodeSMSNum) {
      ButOkNum->setEnabled(true);
      ButOkNum->click();
    }
  });
  // The SMS went to a phone, but the result is the card number, in the same "card" form that the
  // owner search and the new card produce.
  connect(ButOkNum, &QPushButton::clicked, this, [this] { finish(QStringLiteral("card") + EdNum->text().trimmed()); });
  connect(ButStopNum, &QPushButton::clicked, this, [this] {
    CodeSMSNum.clear();
    EdSMSNum->clear();
    EdSMSNum->setEnabled(false);
    EdNum->setEnabled(true);
    ButFindCard->setEnabled(true);
    ButOkNum->setEnabled(false);
    ButSendSMSNum->setEnabled(true);
  });
  Password->setFocus();
}

// The check boxes are not kept in step, and a tick on one tab counts even if the answer came from
// another: ticked on the card tab and finished by phone still gives true.
bool TFormDisDlg::Admin() const {
  return CBoxAdmin1->isChecked() || CBoxAdmin2->isChecked() || CBoxAdmin3->isChecked();
}

// Each accepted route ends here. The text is stored before accept(), which closes the dialog and
// lets the caller go on to read it.
void TFormDisDlg::finish(const QString& text) {
  ResultText = text;
  accept();
}

// ---- Owner window ----

DisCardState& disCardState() {
  // Created on the first call and kept until the program ends, so every caller works on the same
  // object through the reference.
  static DisCardState s;
  return s;
}

TFormDisCard::TFormDisCard(QWidget* parent, net::HttpClient& http) : TFormFundament(parent), server_(http) {
  setWindowTitle(QStringLiteral("Дисконтная карта"));
  auto* v = new QVBoxLayout(this);
  // The owner's fields sit in one container so that a single setEnabled() locks them while a code
  // is pending; the SMS controls and ButSave stay outside it and remain usable.
  GBox = new QWidget(this);
  auto* f = new QFormLayout(GBox);
  EdName1 = new QLineEdit(GBox);
  EdName2 = new QLineEdit(GBox);
  EdName3 = new QLineEdit(GBox);
  DTPBirth = new QDateEdit(GBox);
  ComBoxSex = new QComboBox(GBox);
  // The order matters to ShowRec(), which selects by index, and the texts matter to
  // ButSaveClick(), which stores the caption itself.
  ComBoxSex->addItems({QStringLiteral("муж"), QStringLiteral("жен")});
  EdMTel = new QLineEdit(GBox);
  EdEMail = new QLineEdit(GBox);
  EdAdres = new QLineEdit(GBox);
  LabInfo = new QLabel(GBox);
  CBoxProc5 = new QCheckBox(QStringLiteral("выдана на замену 5% карты"), GBox);
  CBoxProc7 = new QCheckBox(QStringLiteral("выдана на замену 10% карты"), GBox);
  CBoxProc15 = new QCheckBox(QStringLiteral("премиум-карта 15%"), GBox);
  f->addRow(QStringLiteral("Фамилия"), EdName1);
  f->addRow(QStringLiteral("Имя"), EdName2);
  f->addRow(QStringLiteral("Отчество"), EdName3);
  f->addRow(QStringLiteral("Дата рождения"), DTPBirth);
  f->addRow(QStringLiteral("Пол"), ComBoxSex);
  f->addRow(QStringLiteral("Мобильный телефон"), EdMTel);
  f->addRow(QStringLiteral("Электронная почта"), EdEMail);
  f->addRow(QStringLiteral("Почтовый адрес"), EdAdres);
  f->addRow(LabInfo);
  for (QWidget* w : std::initializer_list<QWidget*>{CBoxProc5, CBoxProc7, CBoxProc15}) f->addRow(w);
  v->addWidget(GBox);
  ButSendSMS = new QPushButton(QStringLiteral("Отправить SMS"), this);
  EdSMS = new QLineEdit(this);
  ButStop = new QPushButton(QStringLiteral("Отменить"), this);
  ButSave = new QPushButton(this);
  for (QWidget* w : std::initializer_list<QWidget*>{ButSendSMS, EdSMS, ButStop, ButSave}) v->addWidget(w);
  connect(ButSave, &QPushButton::clicked, this, &TFormDisCard::ButSaveClick);
  connect(ButSendSMS, &QPushButton::clicked, this, [this] {
    // info() returns void, so each check can show its message and leave the handler in one
    // statement.
    if (EdName1->text().trimmed().isEmpty()) return info(QStringLiteral("Требуется указать фамилию владельца карты."));
    if (EdName2->text().trimmed().isEmpty()) return info(QStringLiteral("Требуется указать имя владельца карты."));
    if (EdMTel->text().trimmed().size() != 10) return info(QStringLiteral("Требуется указать корректный номер телефона."));
    CodeSMS = NewSmsCode();
    server_.SendSms(EdMTel->text(), CodeSMS, true);
    afterRequest(server_, true);
    EdSMS->setEnabled(true);
    ButSendSMS->setEnabled(false);
    GBox->setEnabled(false);
  });
  connect(EdSMS, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!CodeSMS.isEmpty() && t == CodeSMS) {
      // Enabled before saving so that, if the server refuses, the window stays open with a working
      // button for another try. The locked fields can still be read.
      ButSave->setEnabled(true);
      ButSaveClick();
    }
  });
  connect(ButStop, &QPushButton::clicked, this, [this] {
    CodeSMS.clear();
    EdSMS->clear();
    EdSMS->setEnabled(false);
    GBox->setEnabled(true);
    ButSendSMS->setEnabled(true);
  });
  FormCreate();
}

// Returns false only when the server answers "-", meaning it holds nothing on the card. The
// activation branch makes no request and always returns true.
bool TFormDisCard::Prepare() {
  const DisCardState& st = disCardState();
  bool keep = true;
  if (st.DisCardStatus == 1) {
    ButSave->setText(QStringLiteral("Сохранить изменения"));
    const QString reply = server_.CardData(st.DisCardNumber, st.DisCardByTel);
    if (server_.status() != 200) {
      CardServerMessage(CardServerError());
    } else if (reply.trimmed() == QLatin1String("-")) {
      ShowMessage({QStringLiteral("Сообщение !"), QStringLiteral("Информация о дисконтной карте отсутствует.")});
      keep = false;
    } else {
      // Parsing comes first because the discount request takes its number from the parsed record,
      // not from the shared state.
      ParseCardData(reply, Rec, InfoBlock);
      const QString sale = server_.CardDiscount(QString::number(Rec.number), false);
      // Only the part before the first ";" is kept, so "15;2" shows as 15. A failed request or a
      // "-" reply shows as 0.
      InfoSale = server_.status() == 200 && sale.trimmed() != QLatin1String("-")
                     ? sale.trimmed().split(QLatin1Char(';')).value(0)
                     : QStringLiteral("0");
      if (server_.status() != 200) CardServerMessage(CardServerError());
    }
  } else {
    ButSave->setText(QStringLiteral("Активировать карту"));
    // A blank record keeps the owner of a previously shown card out of the new activation.
    Rec = TDisCard();
    bool ok = false;
    Rec.number = st.DisCardNumber.toInt(&ok);
    if (!ok) Rec.number = 0;
    Rec.typecard = st.DisCardKind;
    Rec.data_activ = fromQDate(sys::clock().today());
    Rec.code_shop = globals().DiscountShopCode.left(10);
    // A date editor cannot be empty, so a new owner starts from a fixed date.
    Rec.date_birth = kDateTime2000;
  }
  if (keep) ShowRec();
  // Both texts have already gone into LabInfo through ShowRec(); clearing them any earlier would
  // drop them from the label.
  InfoBlock.clear();
  InfoSale.clear();
  CodeSMS.clear();
  // With DisCardSaveOn false, saving has to wait for a matching SMS code.
  ButSave->setEnabled(st.DisCardSaveOn);
  EdSMS->clear();
  EdSMS->setEnabled(false);
  return keep;
}

void TFormDisCard::ShowRec() {
  EdName1->setText(Rec.name1);
  EdName2->setText(Rec.name2);
  EdName3->setText(Rec.name3);
  DTPBirth->setDate(toQDate(Rec.date_birth));
  EdEMail->setText(Rec.email);
  EdAdres->setText(Rec.adres);
  ComBoxSex->setCurrentIndex(Rec.sex == QStringLiteral("жен") ? 1 : 0);
  // Keeps the last ten characters, the length the SMS check demands: "81234567890" becomes
  // "1234567890". Saving writes this shortened form back.
  EdMTel->setText(Rec.tel_m.size() > 10 ? Rec.tel_m.right(10) : Rec.tel_m);
  LabInfo->setText(QStringLiteral("Карта № ") + QString::number(Rec.number) + QStringLiteral(" выдана ") +
                   toQDate(Rec.data_activ).toString(globals().ShortDateFormat) + QStringLiteral(" скидка ") + InfoSale +
                   QStringLiteral("% ") + QStringLiteral(" ") + InfoBlock);
  for (QCheckBox* b : {CBoxProc5, CBoxProc7, CBoxProc15}) {
    b->setChecked(false);
    b->setEnabled(false);
  }
  const DisCardState& st = disCardState();
  // The replacement marks apply only when a card of kind 2 is being activated; an existing card
  // shows them locked.
  if (st.DisCardStatus != 1 && st.DisCardKind == 2) {
    CBoxProc5->setEnabled(true);
    CBoxProc7->setEnabled(true);
  }
}

// Copies the form back into Rec, cutting each text to a fixed length. Number, card type, shop and
// activation date have no input here and keep what Prepare() put there.
void TFormDisCard::ButSaveClick() {
  Rec.name1 = EdName1->text().trimmed().left(50);
  Rec.name2 = EdName2->text().trimmed().left(50);
  Rec.name3 = EdName3->text().trimmed().left(50);
  Rec.sex = ComBoxSex->currentText().left(3);
  Rec.date_birth = fromQDate(DTPBirth->date());
  Rec.tel_m = EdMTel->text().trimmed().left(50);
  Rec.email = EdEMail->text().trimmed().left(50);
  Rec.adres = EdAdres->text().trimmed().left(200);
  bool ok = false;
  if (disCardState().DisCardStatus == 1) {
    // The rights are consulted only when DiscountRoot is set, and then either one is enough.
    const bool admin = globals().DiscountRoot && (operList().IsDopRight(120, false) || operList().IsRight(0x1, false));
    ok = server_.UpdateOwner(Rec, admin);
    if (ok) info(QStringLiteral("Информация успешно сохранена."));
  } else {
    ok = server_.Activate(Rec, CBoxProc5->isChecked(), CBoxProc7->isChecked(), CBoxProc15->isChecked());
    if (ok) info(QStringLiteral("Дисконтная карта успешно активирована."));
  }
  // The window closes only on success; after a refusal the typed data stays for another attempt.
  if (ok)
    close();
  else
    CardServerMessage(CardServerError());
}

// ---- Administrator's discount ----

TFormSelSale::TFormSelSale(QWidget* parent) : TFormFundament(parent) {
  setWindowTitle(QStringLiteral("Скидка по карте администратора"));
  auto* f = new QFormLayout(this);
  ComBoxSaleCode = new QComboBox(this);
  ComBoxSaleCode->addItems({QStringLiteral("Общий процент скидки"), QStringLiteral("Цена в текущей строке")});
  EdProc = new QLineEdit(QStringLiteral("0"), this);
  ButOk = new QPushButton(QStringLiteral("Продолжить"), this);
  f->addRow(ComBoxSaleCode);
  f->addRow(EdProc);
  f->addRow(ButOk);
  connect(ButOk, &QPushButton::clicked, this, &QDialog::accept);
  FormCreate();
}

// The result is the position in the list: 0 for the overall percentage, 1 for the price in the
// current line, so reordering the items changes its meaning.
int TFormSelSale::Mode() const { return ComBoxSaleCode->currentIndex(); }
// Accepts whole numbers only: " 15 " gives 15, while "12.5" or an empty field gives 0. A minus
// sign is let through.
int TFormSelSale::Value() const {
  bool ok = false;
  const int v = EdProc->text().trimmed().toInt(&ok);
  return ok ? v : 0;
}

}  // namespace lmw
