#include <cstdio>
int main(int argc, char** argv) {
    std::puts("Emberfall");
    return 0;
}
