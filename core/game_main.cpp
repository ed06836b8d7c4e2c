// The game program. Start-up lives in the application shell.
int main() { return 0; }
