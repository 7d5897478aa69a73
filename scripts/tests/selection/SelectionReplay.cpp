// A program that a test runs as its command, as the fuzz targets' corpus replays are.
int main() { return 0; }
