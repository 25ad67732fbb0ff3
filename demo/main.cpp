#include <cstdio>
int main() { std::fputs("quilvas-demo: not built yet\n", stderr); return 1; }
