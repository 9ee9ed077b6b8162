// The entry point of a program in a page. The program's own main is built under the name
// program_main: a main that returns after its stack has waited for the page would drop its
// status, so this one ends the run through exit, which always reaches the page.
#include <cstdlib>

int program_main(int argc, char** argv);

int main(int argc, char** argv) {
    std::exit(program_main(argc, argv));
}
