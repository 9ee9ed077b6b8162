/*
 * Shows a text model in a native window and turns the window's messages into calls on the
 * console's events. open() fixes the font and the cell size that all later sizes rest on; create()
 * then makes the window and show() brings it up to date. show() compares the model with a copy of
 * what it last showed and invalidates the rows that differ, and paint() draws these straight from
 * the model. pump() lends its events to the message handlers for the length of the call; a close
 * or a new size that arrives outside it is remembered and reported by the next pump.
 */
#include "console/win32/window_device.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

#include "console/charset/windows_1252.hpp"
#include "console/win32/wide_text.hpp"

namespace console::win32 {

namespace {

constexpr wchar_t class_name[] = L"MirtTextWindow";
constexpr wchar_t font_face[] = L"DejaVu Sans Mono";
constexpr int font_points = 12;
// Used both to work out the outer size and to create the window; the two must agree or the buffer
// no longer fits the frame exactly.
constexpr DWORD window_style = WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL;

bool register_window_class(WNDPROC procedure) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    // A new size repaints everything: the cells cut at the edges move.
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = class_name;
    // A class left registered by an earlier open() in this process counts as success, so a second
    // device can be opened.
    return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The face is named so that the window looks the same wherever it is found; where it is not,
// the font mapper picks the system's fixed-pitch font of the same family. Glyphs are drawn
// without smoothing, crisp in their cells as a text screen's font is.
HFONT make_font() {
    HDC screen = GetDC(nullptr);
    const int dots_per_inch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    LOGFONTW font = {};
    // A negative height asks for the height of the characters themselves, without the internal
    // leading. 12 points at 96 dots per inch give 12 * 96 / 72 = 16, so -16.
    font.lfHeight = -MulDiv(font_points, dots_per_inch, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    font.lfQuality = NONANTIALIASED_QUALITY;
    // The copy takes the terminating zero along: 17 units here, within the 32 that lfFaceName
    // holds. A longer name has to stay inside that limit.
    std::copy(std::begin(font_face), std::end(font_face), font.lfFaceName);
    return CreateFontIndirectW(&font);
}

// A cell is as wide as the widest character the cells can show, and as high as the font's
// lines with their external leading.
CellSize measure_cell(HFONT font) {
    HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics = {};
    GetTextMetricsW(screen, &metrics);
    CellSize cell = {0, metrics.tmHeight + metrics.tmExternalLeading};
    for (int byte = 0; byte < 256; ++byte) {
        const std::optional<char32_t> character =
            charset::windows_1252_character(static_cast<unsigned char>(byte));
        // Bytes without a character are drawn as blanks, so they have no say in the width.
        if (!character) continue;
        INT width = 0;
        const auto code = static_cast<UINT>(*character);
        if (GetCharWidth32W(screen, code, code, &width)) cell.width = std::max(cell.width, width);
    }
    // The font is taken out of the device context before the context is released, since the font
    // lives on and is selected again in paint().
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    // Reached with no width when no character could be measured; the font's own maximum stands in.
    if (cell.width <= 0) cell.width = metrics.tmMaxCharWidth;
    return cell;
}

// What a cell's byte shows: its Windows-1252 character, or a blank for the bytes that have none.
wchar_t shown_character(unsigned char byte) {
    // Every Windows-1252 character fits one UTF-16 unit, so the cast loses nothing and a cell
    // gives exactly one unit, which the one-advance-per-cell list in paint() depends on.
    const std::optional<char32_t> character = charset::windows_1252_character(byte);
    return character ? static_cast<wchar_t>(*character) : L' ';
}

Modifiers held_modifiers() {
    // GetKeyState tells the keys' state as of the message being handled, not as of now, so a
    // modifier let go since then still counts. A negative value means the key is down.
    return {.shift = GetKeyState(VK_SHIFT) < 0,
            .ctrl = GetKeyState(VK_CONTROL) < 0,
            .alt = GetKeyState(VK_MENU) < 0};
}

// mirtcwin's window is black on white, winmirt's in the system's window colours.
std::pair<COLORREF, COLORREF> colours_for(model::WindowKind kind) {
    if (kind == model::WindowKind::winmirt) {
        return {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)};
    }
    return {RGB(0, 0, 0), RGB(255, 255, 255)};
}

}  // namespace

std::unique_ptr<Win32WindowDevice> Win32WindowDevice::open() {
    if (!register_window_class(&window_procedure)) return nullptr;
    const HFONT font = make_font();
    if (font == nullptr) return nullptr;
    const CellSize cell = measure_cell(font);
    // paint() divides by the cell height, so a device with an empty cell must not come into being.
    // Until the constructor takes the font over, it has to be deleted here.
    if (cell.width <= 0 || cell.height <= 0) {
        DeleteObject(font);
        return nullptr;
    }
    return std::unique_ptr<Win32WindowDevice>(new Win32WindowDevice(font, cell));
}

Win32WindowDevice::Win32WindowDevice(HFONT font, CellSize cell) : font_(font), cell_(cell) {}

Win32WindowDevice::~Win32WindowDevice() {
    // The window goes first: destroying it sends messages to this object, which must still be
    // whole, and its painting needs the font.
    if (window_ != nullptr) close_window();
    DeleteObject(font_);
}

// ---- What the console asks of the window -------------------------------------------------

void Win32WindowDevice::create(const model::TextWindow& window) {
    // Kept as a pointer and read again by later paints and scrolls, so the model must outlive the
    // window. It is set before the window exists because messages already arrive during creation.
    model_ = &window;
    std::tie(text_colour_, background_colour_) = colours_for(window.kind());
    // The whole buffer and both bars; the system keeps the window on the screen.
    RECT frame = {0, 0, model::TextWindow::width * cell_.width,
                  model::TextWindow::height * cell_.height};
    AdjustWindowRectEx(&frame, window_style, FALSE, 0);
    // AdjustWindowRectEx leaves scroll bars out of its sum even when the style has them, so their
    // thickness is added here. WM_GETMINMAXINFO later uses the result as the largest size.
    full_size_ = {frame.right - frame.left + GetSystemMetrics(SM_CXVSCROLL),
                  frame.bottom - frame.top + GetSystemMetrics(SM_CYHSCROLL)};
    shown_title_ = wide_of_utf8(window.title());
    // Passing this object along lets window_procedure set window_ at WM_NCCREATE, before the call
    // returns, so the handlers can use it during creation. That is why the returned handle is not
    // stored.
    CreateWindowExW(0, class_name, shown_title_.c_str(), window_style, CW_USEDEFAULT, CW_USEDEFAULT,
                    full_size_.x, full_size_.y, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) return;
    update_scroll_bars(window);
    // As the program was asked to show itself: normal, minimised or maximised.
    ShowWindow(window_, SW_SHOWDEFAULT);
    has_focus_ = GetFocus() == window_;
    show(window);
}

void Win32WindowDevice::show(const model::TextWindow& window) {
    model_ = &window;
    if (window.state() == model::WindowState::closed) {
        if (window_ != nullptr) close_window();
        return;
    }
    if (window_ == nullptr) return;
    // The title last set is remembered, so the caption is touched only when the text differs.
    if (const std::wstring title = wide_of_utf8(window.title()); title != shown_title_) {
        shown_title_ = title;
        SetWindowTextW(window_, shown_title_.c_str());
    }
    update_scroll_bars(window);
    invalidate_changes(window);
    // UpdateWindow sends WM_PAINT directly, past the message queue, if anything is invalid. The
    // change is therefore on the screen when show() returns, with no pump needed.
    UpdateWindow(window_);
    update_caret(window);
}

void Win32WindowDevice::beep() {
    MessageBeep(MB_OK);
}

void Win32WindowDevice::pump(WindowEvents& events, bool wait) {
    // A window that is gone delivers nothing but its closing.
    if (window_ == nullptr) {
        events.close_requested();
        return;
    }
    events_ = &events;
    close_reported_ = false;
    // A close noted since the last pump is reported at once, and then no message is taken from the
    // queue.
    if (report_noted()) {
        MSG message;
        bool pending = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0;
        if (!pending && wait) {
            // Waits for one message of whatever kind; the loop below then handles all that are
            // pending and the pump returns, so a wait may end without a key. A result of 0
            // (WM_QUIT) or -1 (failure) is treated as a close.
            if (GetMessageW(&message, nullptr, 0, 0) > 0) {
                pending = true;
            } else {
                report_close();
            }
        }
        // Once the user has asked to close the window the rest is left alone.
        while (pending && !close_reported_) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            // The flag is tested before PeekMessageW, which would otherwise remove a message that
            // this loop no longer dispatches.
            pending = !close_reported_ && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0;
        }
    }
    events_ = nullptr;
}

// ---- Messages ----------------------------------------------------------------------------

LRESULT CALLBACK Win32WindowDevice::window_procedure(HWND window, UINT message, WPARAM wparam,
                                                     LPARAM lparam) {
    // The first message to carry the creation parameter. The device is stored with the window
    // here, so that later messages find their object.
    if (message == WM_NCCREATE) {
        auto* const device = static_cast<Win32WindowDevice*>(
            reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
        device->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(device));
    }
    auto* const device =
        reinterpret_cast<Win32WindowDevice*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // WM_GETMINMAXINFO comes even before WM_NCCREATE, when no device is stored yet; the system's
    // default answers it.
    if (device == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    // The last message of a window's life; clearing the pointer keeps anything after it away from
    // the device.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return device->handle(message, wparam, lparam);
}

LRESULT Win32WindowDevice::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painting covers the whole client area
        case WM_CLOSE:
            // Outside a pump there is nobody to tell, so the close is noted for report_noted().
            if (events_ != nullptr) {
                report_close();
            } else {
                close_noted_ = true;
            }
            return 0;  // the console takes the window down
        case WM_SIZE:
            // A minimised window has an empty client area; skipping it keeps the last real cell
            // count instead of reporting a view of one cell.
            if (wparam != SIZE_MINIMIZED) handle_size(LOWORD(lparam), HIWORD(lparam));
            return 0;
        case WM_GETMINMAXINFO: {
            auto* const limits = reinterpret_cast<MINMAXINFO*>(lparam);
            // Neither dragging the frame nor maximising makes the window larger than the whole
            // buffer with its bars.
            limits->ptMaxTrackSize = full_size_;
            limits->ptMaxSize = full_size_;
            return 0;
        }
        case WM_KEYDOWN:
            handle_key_down(wparam);
            return 0;
        case WM_SYSKEYDOWN:
            handle_key_down(wparam);
            // Alt+F4 is the console's to decide on, as a key; the rest keeps the system's
            // meaning (Alt+Space, F10).
            if (wparam == VK_F4) return 0;
            break;
        case WM_CHAR:
            handle_character(wparam, false);
            return 0;
        case WM_SYSCHAR:
            // Reported as a key and still passed on, since DefWindowProcW opens the system menu
            // for Alt+Space.
            handle_character(wparam, true);
            break;
        case WM_VSCROLL:
            handle_scroll(SB_VERT, wparam);
            return 0;
        case WM_HSCROLL:
            handle_scroll(SB_HORZ, wparam);
            return 0;
        case WM_MOUSEWHEEL:
            handle_wheel(GET_WHEEL_DELTA_WPARAM(wparam));
            return 0;
        case WM_SETFOCUS:
            has_focus_ = true;
            // The caret belongs to the thread's message queue, not to the window, so it is made on
            // gaining the focus and destroyed on losing it.
            if (model_ != nullptr) update_caret(*model_);
            return 0;
        case WM_KILLFOCUS:
            has_focus_ = false;
            destroy_caret();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wparam, lparam);
}

void Win32WindowDevice::handle_key_down(WPARAM virtual_key) {
    // Keys that are dispatched outside a pump are dropped, not kept for the next one.
    if (events_ == nullptr) return;
    const auto key_code = static_cast<unsigned>(virtual_key);
    if (is_break_key(key_code)) {
        events_->break_pressed();
    } else if (const std::optional<KeyEvent> key = key_down_event(key_code, held_modifiers())) {
        events_->typed(*key);
    }
}

void Win32WindowDevice::handle_character(WPARAM unit, bool system_character) {
    if (events_ == nullptr) return;
    const std::optional<KeyEvent> key =
        characters_.take(static_cast<char16_t>(unit), held_modifiers(), system_character);
    if (key) events_->typed(*key);
}

void Win32WindowDevice::handle_scroll(int bar, WPARAM request) {
    if (events_ == nullptr || model_ == nullptr) return;
    const model::Position origin = model_->view_origin();
    // The thumb's position is the high half of the request, a signed 16-bit number, and means
    // something only for the thumb requests.
    const int thumb = static_cast<short>(HIWORD(request));
    if (bar == SB_VERT) {
        const ScrollAxis axis = {model::TextWindow::height, model_->visible_rows(), origin.row};
        const int row = origin_after_scroll(axis, LOWORD(request), thumb);
        // No event for a request that moves nothing, such as the end of a scroll or an arrow at
        // the buffer's edge.
        if (row == origin.row) return;
        events_->scrolled_to({origin.column, row});
    } else {
        const ScrollAxis axis = {model::TextWindow::width, model_->visible_columns(),
                                 origin.column};
        const int column = origin_after_scroll(axis, LOWORD(request), thumb);
        if (column == origin.column) return;
        events_->scrolled_to({column, origin.row});
    }
    refresh_from_model();
}

void Win32WindowDevice::handle_wheel(int delta) {
    if (events_ == nullptr || model_ == nullptr) return;
    const int rows = rows_for_wheel(delta);
    if (rows == 0) return;
    const model::Position origin = model_->view_origin();
    // Unlike a scroll bar's row, this one is not limited here: at origin 0 a turn away from the
    // user gives a row below 0.
    events_->scrolled_to({origin.column, origin.row + rows});
}

void Win32WindowDevice::handle_size(int width, int height) {
    // Stored even outside a pump, where the next report_noted() passes it on.
    client_cells_ = {whole_cells(width, cell_.width, model::TextWindow::width),
                     whole_cells(height, cell_.height, model::TextWindow::height)};
    if (events_ == nullptr) return;
    report_size();
    refresh_from_model();
}

bool Win32WindowDevice::report_noted() {
    // A noted close wins over a changed size, which then stays unreported.
    if (close_noted_) {
        close_noted_ = false;
        report_close();
        return false;
    }
    report_size();
    return true;
}

void Win32WindowDevice::report_close() {
    close_reported_ = true;
    events_->close_requested();
}

void Win32WindowDevice::report_size() {
    // reported_size_ starts empty, so the first pump reports the size even if it equals the
    // default. It is stored before the call, so a nested report of the same size is dropped.
    if (reported_size_ == client_cells_) return;
    reported_size_ = client_cells_;
    events_->resized(client_cells_.first, client_cells_.second);
}

void Win32WindowDevice::refresh_from_model() {
    if (model_ != nullptr) show(*model_);
}

// ---- Painting ----------------------------------------------------------------------------

void Win32WindowDevice::paint() {
    PAINTSTRUCT paint_info;
    // BeginPaint also marks the area as valid; without it Windows would keep sending WM_PAINT.
    HDC context = BeginPaint(window_, &paint_info);
    if (context == nullptr) return;
    RECT client = {};
    GetClientRect(window_, &client);
    const HGDIOBJ previous = SelectObject(context, font_);
    SetTextColor(context, text_colour_);
    SetBkColor(context, background_colour_);
    SetTextAlign(context, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    // Every character is placed on its cell, whatever the glyph's own advance.
    const std::vector<INT> advances(model::TextWindow::width, cell_.width);
    const model::Position origin = model_ != nullptr ? model_->view_origin() : model::Position{};
    // The first row is rounded down and the end up, so rows touched in part are drawn whole. With
    // cells 16 high and an area from 20 to 50, the rows are 20 / 16 = 1 up to, not including, 65 /
    // 16 = 4.
    const int first_row = paint_info.rcPaint.top / cell_.height;
    const int end_row = (paint_info.rcPaint.bottom + cell_.height - 1) / cell_.height;
    std::wstring text;
    for (int row = first_row; row < end_row; ++row) {
        text.clear();
        const int buffer_row = origin.row + row;
        // Below the buffer the text stays empty, but the row is still filled with the background,
        // as nothing else erases it.
        if (model_ != nullptr && buffer_row < model::TextWindow::height) {
            for (int column = origin.column; column < model::TextWindow::width; ++column) {
                text.push_back(shown_character(model_->byte_at(column, buffer_row)));
            }
        }
        // The whole width of the client area, so the part right of the buffer is blank too.
        const RECT line = {0, row * cell_.height, client.right, (row + 1) * cell_.height};
        // ETO_OPAQUE fills the row and draws the text in one call, so it does not flicker;
        // ETO_CLIPPED cuts off cells beyond the client area.
        ExtTextOutW(context, 0, line.top, ETO_OPAQUE | ETO_CLIPPED, &line, text.data(),
                    static_cast<UINT>(text.size()), advances.data());
    }
    SelectObject(context, previous);
    EndPaint(window_, &paint_info);
}

void Win32WindowDevice::invalidate_changes(const model::TextWindow& window) {
    Shown now;
    now.origin = window.view_origin();
    now.cells.reserve(model::TextWindow::width * model::TextWindow::height);
    for (int row = 0; row < model::TextWindow::height; ++row) {
        for (int column = 0; column < model::TextWindow::width; ++column) {
            now.cells.push_back(window.byte_at(column, row));
        }
    }
    // With nothing shown yet, or after a scroll, every row may hold other text, so the whole
    // client area is invalid.
    if (!shown_ || shown_->origin != now.origin) {
        InvalidateRect(window_, nullptr, FALSE);
    } else {
        RECT client = {};
        GetClientRect(window_, &client);
        // Rows above the view are not compared, though the copy holds them: bringing them into
        // view changes the origin, which repaints everything.
        for (int row = now.origin.row; row < model::TextWindow::height; ++row) {
            const auto start = static_cast<std::ptrdiff_t>(row * model::TextWindow::width);
            if (std::equal(now.cells.begin() + start,
                           now.cells.begin() + start + model::TextWindow::width,
                           shown_->cells.begin() + start)) {
                continue;
            }
            // From buffer to client coordinates: with origin row 5 and cells 16 high, a change in
            // row 7 invalidates 32 to 48.
            const int top = (row - now.origin.row) * cell_.height;
            const RECT line = {0, top, client.right, top + cell_.height};
            InvalidateRect(window_, &line, FALSE);
        }
    }
    shown_ = std::move(now);
}

void Win32WindowDevice::update_scroll_bars(const model::TextWindow& window) {
    const model::Position origin = window.view_origin();
    const ScrollAxis vertical = {model::TextWindow::height, window.visible_rows(), origin.row};
    const ScrollAxis horizontal = {model::TextWindow::width, window.visible_columns(),
                                   origin.column};
    const auto set = [&](int bar, const ScrollAxis& axis, std::optional<ScrollAxis>& shown) {
        // The cell count is a constant of the buffer, so these two values decide whether the bar
        // changes.
        if (shown && shown->visible == axis.visible && shown->origin == axis.origin) return;
        // The bars stay, greyed, when everything is in view, so the cells never move.
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        // The range includes its end. For 25 cells with 10 in view, nMax is 24 and nPage 10, and
        // the system lets the thumb go as far as 24 - 10 + 1 = 15, the last origin with a full
        // view.
        info.nMax = axis.cells - 1;
        info.nPage = static_cast<UINT>(axis.visible);
        info.nPos = axis.origin;
        SetScrollInfo(window_, bar, &info, TRUE);
        shown = axis;
    };
    set(SB_VERT, vertical, shown_vertical_);
    set(SB_HORZ, horizontal, shown_horizontal_);
}

// The caret is a bar across the foot of the cursor cell, one cell wide, shown while a key is
// awaited and the window has the focus; a window without the focus has no caret.
void Win32WindowDevice::update_caret(const model::TextWindow& window) {
    if (!window.reading_key() || !has_focus_ || window_ == nullptr) {
        destroy_caret();
        return;
    }
    // A seventh of the cell, but at least 2 pixels: a height of 28 gives 4, one of 16 gives 2.
    const int thickness = std::max(2, cell_.height / 7);
    const bool made_now = !caret_made_;
    if (made_now) {
        // On failure caret_made_ stays false, so the next update tries again.
        if (!CreateCaret(window_, nullptr, cell_.width, thickness)) return;
        caret_made_ = true;
        caret_at_.reset();
    }
    const model::Position origin = window.view_origin();
    const model::Position cursor = window.cursor();
    // The bar ends at the cell's lower edge. With cells 16 high, a thickness of 2, cursor row 3
    // and origin row 1, y is 3 * 16 - 2 = 46, the foot of the cell from 32 to 48.
    const POINT at = {(cursor.column - origin.column) * cell_.width,
                      (cursor.row - origin.row + 1) * cell_.height - thickness};
    if (!caret_at_ || caret_at_->x != at.x || caret_at_->y != at.y) {
        SetCaretPos(at.x, at.y);
        caret_at_ = at;
    }
    // A new caret is hidden until this call, which comes after the positioning so that it never
    // appears in the wrong place.
    if (made_now) ShowCaret(window_);
}

void Win32WindowDevice::destroy_caret() {
    if (!caret_made_) return;
    DestroyCaret();
    caret_made_ = false;
}

void Win32WindowDevice::close_window() {
    destroy_caret();
    DestroyWindow(window_);
    // Cleared only after DestroyWindow, whose messages still pass through handle() and need the
    // handle for DefWindowProcW. The records of what was shown go too, so that another window
    // would start with a full paint and fresh bars.
    window_ = nullptr;
    shown_.reset();
    shown_vertical_.reset();
    shown_horizontal_.reset();
}

}  // namespace console::win32
