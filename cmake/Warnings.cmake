add_library(vellumark_warnings INTERFACE)
target_compile_options(vellumark_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion -Wsign-conversion -Wnull-dereference -Wformat=2 -Werror
  # GCC's optimiser reports possible null pointers inside Qt's own inline containers and QUuid at
  # every caller; those reports are not ours to mend.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-null-dereference>)
target_compile_definitions(vellumark_warnings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS
  # Nothing Qt had deprecated by the version we build on.
  QT_DISABLE_DEPRECATED_UP_TO=0x060400)
