#pragma once
// The readers of the service's replies. Elements are found by their
// qualified names as the service writes them (prefix included): the first
// of a name below an element, depth first, or every one in the reply.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

#include "model/exchange/RecMercuryOst.h"

namespace lmw::vet {

// A reply that is no XML.
class ReplyError : public std::runtime_error {
 public:
  explicit ReplyError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

struct TAplError {
  QString code, qualifier, text;
};

// A reply read once; the readers below ask it.
class TReply {
 public:
  explicit TReply(const QByteArray& bytes);  // raises ReplyError
  ~TReply();
  TReply(const TReply&) = delete;
  TReply& operator=(const TReply&) = delete;

  // The first "application": whether there is one, its first applicationId
  // and status.
  bool hasApplication() const;
  QString applicationId() const;
  QString status() const;
  std::vector<TAplError> errors() const;  // every apl:error

  std::vector<TRecMercuryOst> stockEntries() const;  // every vd:stockEntry
  QStringList vetDocuments() const;                  // first bs:uuid of every merc:vetDocument
  QStringList conditions() const;                    // first bs:guid of every dt:condition

  struct ListHead {
    bool present = false;
    int count = 0, total = 0, offset = 0;
  };
  ListHead listHead(const char* qname) const;  // "dt:enterpriseList", …
  std::vector<TRecMercuryKl> enterprises() const;
  // Each with its type (0 when missing).
  std::vector<std::pair<TRecMercuryKl, int>> businessEntities() const;
  QString enterpriseName() const;  // first dt:name of the first dt:enterprise
  std::vector<std::pair<QString, QString>> units() const;  // guid, name

 private:
  struct Impl;
  Impl* d_;
};

}  // namespace lmw::vet
