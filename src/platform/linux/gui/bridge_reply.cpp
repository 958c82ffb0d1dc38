/*
 * Keeps the script context and the reply handle of one page message referenced until the answer is
 * ready, then wraps it in a JSON envelope and returns it as a string. When the sender's thread
 * owns the default main context, delivery and deletion happen inside the call; otherwise an idle
 * callback does both. Either way the caller must not touch the pointer after sending.
 */
#include "platform/linux/gui/bridge_reply.h"

namespace twl {

BridgeReply::BridgeReply(JSCValue* message, WebKitScriptMessageReply* reply)
    : context_(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message)))),
      reply_(webkit_script_message_reply_ref(reply)) {}

BridgeReply::~BridgeReply() {
  webkit_script_message_reply_unref(reply_);
  g_object_unref(context_);
}

void BridgeReply::send(BridgeReply* reply, const Answer& answer) {
  Json envelope = Json::object();
  envelope["ok"] = answer.ok;
  // A success with value 5 is encoded with "ok" true and "value" 5; a failure carries its content
  // under "error" instead.
  envelope[answer.ok ? "value" : "error"] = answer.value;
  reply->text_ = encode_json(envelope);
  if (g_main_context_is_owner(g_main_context_default())) {
    deliver(reply);
  } else {
    g_idle_add(deliver, reply);
  }
}

gboolean BridgeReply::deliver(gpointer data) {
  auto* reply = static_cast<BridgeReply*>(data);
  JSCValue* value = jsc_value_new_string(reply->context_, reply->text_.c_str());
  webkit_script_message_reply_return_value(reply->reply_, value);
  g_object_unref(value);
  delete reply;
  return G_SOURCE_REMOVE;
}

}  // namespace twl
