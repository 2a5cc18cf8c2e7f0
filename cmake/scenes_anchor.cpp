// Keeps the scenes library linkable while its builders are still arriving.
namespace scenes {
int anchor() { return 0; }
}
