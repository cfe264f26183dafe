// Placeholder until the prepender is written.
int main() { return 0; }
