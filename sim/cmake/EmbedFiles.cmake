# Writes a header with the bytes of each input file as a constexpr array, so the binary carries
# its default scene and recording. Run as: cmake -DOUTPUT=h "-DINPUTS=a;b" -P EmbedFiles.cmake
# Each file becomes kEmbedded_<stem> (an unsigned char array ending in a zero byte) and
# kEmbedded_<stem>_size (its length without that byte).
set(text "// Generated from the files under scenes/ at build time. Do not edit.\n#pragma once\n#include <cstddef>\n\nnamespace sim::embedded {\n")
foreach(input IN LISTS INPUTS)
  get_filename_component(stem ${input} NAME_WE)
  string(MAKE_C_IDENTIFIER ${stem} identifier)
  file(READ ${input} content)
  # A JSON file goes in without its layout (leading comment lines, line breaks, indentation),
  # which the parser would otherwise read through at every run's start: the playground's text
  # is a third of its file. A file with comments further on goes in as it is (a line joined to
  # a comment would be lost in it).
  if(input MATCHES "\\.json$")
    string(REGEX REPLACE "^(//[^\n]*\n)+" "" stripped "${content}")
    if(NOT stripped MATCHES "//")
      string(REGEX REPLACE "\n *" "" content "${stripped}")
    endif()
  endif()
  string(HEX "${content}" hex)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Break the byte list into lines so that compilers and editors stay comfortable.
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND text "\ninline constexpr unsigned char kEmbedded_${identifier}[] = {\n    ${bytes}0x00};\n")
  string(APPEND text "inline constexpr std::size_t kEmbedded_${identifier}_size = ${size};\n")
endforeach()
string(APPEND text "\n}  // namespace sim::embedded\n")
file(WRITE ${OUTPUT}.tmp "${text}")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
