// A small program the export tests pack in place of the large test program.
int main() { return 0; }
