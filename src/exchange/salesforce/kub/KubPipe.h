#pragma once
// The КУБ tables' writing thread: the exchanges' write pipe with the
// buffers its jobs pass round.
#include <utility>

#include "exchange/salesforce/kub/KubBuffer.h"
#include "exchange/salesforce/shared/WritePipe.h"

namespace lmw::sfa {

class KubBuffers : public WriteBuffers<KubBuffer> {};

class KubPipe : public WritePipe {
 public:
  explicit KubPipe(KubBuffers& buffers) : buffers_(buffers) {}
  KubBuffer buffer() { return buffers_.take(); }
  void giveBack(KubBuffer&& b) { buffers_.giveBack(std::move(b)); }

 private:
  KubBuffers& buffers_;
};

}  // namespace lmw::sfa
