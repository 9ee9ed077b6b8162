// The console operations every program calls, whatever screen stands behind them: the PC
// screen on a terminal, or a text window.
#pragma once

namespace console {

class Console {
public:
    virtual ~Console() = default;
    virtual void clrscr() = 0;
    virtual int getch() = 0;
};

// Makes a console the one the free operations below act on, for the rest of the process.
void install(Console& console);

// Clears the screen and puts the cursor in the top-left cell.
void clrscr();
// Waits for one key and returns its code, 0 to 255, without echo.
int getch();

}  // namespace console
