// The settings program: nothing but the settings dialog.
int main() { return 0; }
