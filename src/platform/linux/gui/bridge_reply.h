#pragma once
// An answer on its way back to the page that invoked: created on the GTK thread, finished from
// any thread (async commands answer on a worker), always delivered on the GTK thread.
#include <webkit2/webkit2.h>

#include <string>

#include "core/protocol.h"

namespace twl {

class BridgeReply {
 public:
  BridgeReply(JSCValue* message, WebKitScriptMessageReply* reply);
  ~BridgeReply();
  BridgeReply(const BridgeReply&) = delete;
  BridgeReply& operator=(const BridgeReply&) = delete;

  // Consumes the reply (the object deletes itself once the page has the answer).
  static void send(BridgeReply* reply, const Answer& answer);

 private:
  static gboolean deliver(gpointer data);

  JSCContext* context_;
  WebKitScriptMessageReply* reply_;
  std::string text_;
};

}  // namespace twl
