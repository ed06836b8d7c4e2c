// A module loaded at run time by the test-main tests: its thread-local
// block is allocated on the heap when a thread first uses it.
extern "C" char* TouchDynamicTls();

__thread char g_DynamicTlsBlock[24];

extern "C" char* TouchDynamicTls() {
  g_DynamicTlsBlock[0] = 1;
  return g_DynamicTlsBlock;
}
