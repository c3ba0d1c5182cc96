#pragma once
// What the state-system exchanges read differently in the two storage
// modes, picked once from the mode the configuration chose.
#include <cstdint>
#include <functional>

#include "model/clients/RecGrupDolg.h"

namespace lmw::exchange {

enum class StoreSide { File, Sql };

class StateSysStorage {
 public:
  virtual ~StateSysStorage() = default;
  // The contract of a client group for a goods group; none (date 0) when the
  // mode keeps no such contracts.
  virtual TRecDogovor groupContract(int32_t klGroup, int32_t goodsGroup) = 0;
  // Runs a write of the shared settings files (Global.ini, the code table)
  // under the lock the mode asks for.
  virtual void writeShared(const std::function<void()>& write) = 0;
};

template <StoreSide S>
class StateSysStorageSide final : public StateSysStorage {
 public:
  TRecDogovor groupContract(int32_t klGroup, int32_t goodsGroup) override;
  void writeShared(const std::function<void()>& write) override;
};

StateSysStorage& stateSysStorage();

}  // namespace lmw::exchange

namespace lmw {
using exchange::stateSysStorage;
}
