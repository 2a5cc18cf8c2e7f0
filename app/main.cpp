// The cargame command: grows into the player's front end.
int main() { return 0; }
