// Keeps the game library linkable while its subsystems are still arriving.
namespace game {
int anchor() { return 0; }
}
