#pragma once
// COM for the calling thread, in the multithreaded apartment, once per thread for its whole
// life; the result is not checked (a thread already in the other apartment keeps it).
namespace twl {

void ensure_com_for_thread();

}  // namespace twl
