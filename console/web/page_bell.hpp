// The bell of a program in a page: a short tone where the page may make a sound.
#pragma once

namespace console::web {

void ring_page_bell();

}  // namespace console::web
