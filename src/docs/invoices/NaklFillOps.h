#pragma once
// The sales invoice's file imports and exports that the exchange subsystem
// supplies, by operation name; it installs them at start-up. The menus of
// the invoice run them through here.
#include <QString>
#include <functional>
#include <map>

namespace lmw {

class TNakl;

// Flag: the one argument an operation takes (with prices, with purchase
// prices), false for those without one.
using NaklExchangeOp = std::function<void(TNakl& nk, bool flag)>;
std::map<QString, NaklExchangeOp>& naklExchangeOps();
// Runs the operation; one not installed is refused with message 300.
void RunNaklExchangeOp(TNakl& nk, const QString& name, bool flag);

}  // namespace lmw
