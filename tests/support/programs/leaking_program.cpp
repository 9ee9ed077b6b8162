// A program of the tests' own that leaks memory, built as the window programs are in the
// sanitizer build: with the leak check and its list of the leaks it does not count.
namespace {

char* volatile kept = nullptr;

}  // namespace

int main() {
    kept = new char[1032];
    kept = nullptr;
    return 0;
}
