#include <cstdio>

int main() {
    std::puts("keldra");
    return 0;
}
