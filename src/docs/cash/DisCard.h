#pragma once
// Discount cards of the chain's card server: the text a card reaches the
// invoice in and its parsing, the SMS codes, the requests of the server with
// their replies, the card owner record, and the card discount applied to the
// goods of an invoice.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/dates/DateTime.h"

namespace lmw {

namespace net {
class HttpClient;
class Form;
struct Response;
}  // namespace net
class TNakl;

// The card kinds GetCardT gives besides the type written on a magnetic card.
inline constexpr int kCardPhone = 107, kCardNumber = 102, kCardAdmin = 103;

// Parses the card text in place into the bare number, phone or
// administrator number; the card kind. The magnetic marker is the
// installation's setting (Global.ini [Discount] CardMarker).
int GetCardT(QString& text, int maxLen = 255);
// The Russian-layout form of a Latin text (each letter as the Cyrillic letter
// on the same key).
QString RussianLayoutOf(const QString& latin);

// A new SMS code: 0..9998 from the system's cryptographic source, "%4.4d".
QString NewSmsCode();

// The server's connection error and the caption of its boxes.
QString CardServerError();
void CardServerMessage(const QString& text);

// The card owner record.
struct TDisCard {
  int32_t ID = 0, number = 0, typecard = 1, status = 0, proc_sale = 0;
  TDateTime data_activ = 0, date_birth = 0;
  QString code_shop, name1, name2, name3, sex = QStringLiteral("муж"), tel_h, tel_m, adres, email;
  double sum1 = 0, sum2 = 0;
  bool FlagLoad = false;
};

// The card server's requests. The address is GetDiscountServer's; every
// call catches the transport's errors and leaves the status 0 then.
class TCardServer {
 public:
  explicit TCardServer(net::HttpClient& http) : http_(http) {}
  // The HTTP status of the last exchange (0 when no answer came).
  int status() const { return status_; }
  QString lastError() const { return error_; }
  // The body of the last answer in the Windows code page.
  QString body() const { return body_; }

  int CardQuery(const QString& card, bool byTel);
  QString CardData(const QString& card, bool byTel);
  QString CardDiscount(const QString& card, bool byTel);
  bool Activate(const TDisCard& r, bool flag5, bool flag7, bool flag15);
  bool UpdateOwner(const TDisCard& r, bool flagAdmin);
  QString FindByOwner(const QString& fio);
  QString FindByNumber(const QString& number);
  // The owner window adds the "update" action before the phone and code.
  bool SendSms(const QString& tel, const QString& code, bool withAction = false);
  int32_t NewVirtualCard();

 private:
  QString get(const QString& pathAndQuery);
  QString post(const QString& path, const net::Form& f);
  net::HttpClient& http_;
  int status_ = 0;
  QString body_, error_;
};

// A query value of the card server, percent-encoded.
QString CardQueryValue(const QString& v);

// The card data reply's fields into the record; InfoBlock the 14th field.
// A date that does not read is the empty date.
void ParseCardData(const QString& reply, TDisCard& r, QString& infoBlock);

// The card discount answer's fields.
struct TCardSale {
  int32_t Proc = 0, Type = 1;
  QString Name, Card, Extra;
};
TCardSale ParseCardSale(const QString& reply);

// The card discount of the invoice's selected goods: Proc percent off p_c,
// rounded to hundreds or tens of roubles; goods with a price of their own
// (opt2 set and apart from p_c) and goods the promotion rule took keep theirs.
void DSale(TNakl& nk, int32_t Proc, bool toHundreds);
// The chosen price of the current goods item.
void DCen(TNakl& nk, int row, int32_t NewCen);

// What the "%" button asks of the windows: the card entry, the discount
// question, the administrator window (mode and value; false on Cancel).
struct CardUiHooks {
  std::function<bool(bool showFio, QString& text, bool& admin)> entry;
  std::function<bool(const QString& caption, int& mode, int& value)> selSale;
  std::function<void(const QString& card, bool byTel, int kind, int status)> ownerWindow;
};
CardUiHooks& cardUiHooks();

// The "%" button: identifies the card and applies its discount to the
// invoice (header fields and chosen prices). row is the current goods item.
void DiscountSale(TNakl& nk, net::HttpClient& http, int row);
// The "Д" button: the card's owner window.
void DiscountCard(net::HttpClient& http);

// The card sale records of an invoice's lines, appended whole under the
// shared file's lock.
void SaveDiscount(TNakl& nk, bool FlagSave);

}  // namespace lmw
