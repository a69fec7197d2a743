# Constants of the game-package format. They are build settings, not literals
# in the code: one generated header carries them.
set(VX_KEY_STREAM_TABLE
  "e539c6fa1f7e959a761ee00a0ef1b30ff3cabe87c72e37a77e9342e1be2539401c707b91ac8039317ea4cffabed63d8f3323ef305b7d8d396e9e596e90a8eaa5"
  CACHE STRING "64-byte table of the Keys.pack key stream, hex, byte 0 first")
set(VX_PACKAGE_PASSWORD_TEXT "zak4W7VbM7jegzUGrlAm"
  CACHE STRING "Stored text the game-package password is derived from")
set(VX_PACKAGE_PASSWORD_TABLE "bbf10f76c53707c1"
  CACHE STRING "8-byte table that unscrambles the stored password text, hex, byte 0 first")

function(vx_hex_to_initializer hex out)
  string(LENGTH "${hex}" len)
  set(result "")
  math(EXPR last "${len} - 2")
  foreach(i RANGE 0 ${last} 2)
    string(SUBSTRING "${hex}" ${i} 2 byte)
    string(APPEND result "0x${byte}, ")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

string(LENGTH "${VX_KEY_STREAM_TABLE}" _len)
if(NOT _len EQUAL 128)
  message(FATAL_ERROR "VX_KEY_STREAM_TABLE must be 64 bytes (128 hex digits)")
endif()
string(LENGTH "${VX_PACKAGE_PASSWORD_TABLE}" _len)
if(NOT _len EQUAL 16)
  message(FATAL_ERROR "VX_PACKAGE_PASSWORD_TABLE must be 8 bytes (16 hex digits)")
endif()
vx_hex_to_initializer("${VX_KEY_STREAM_TABLE}" VX_KEY_STREAM_TABLE_BYTES)
vx_hex_to_initializer("${VX_PACKAGE_PASSWORD_TABLE}" VX_PACKAGE_PASSWORD_TABLE_BYTES)
configure_file(cmake/VxFormatConstants.h.in "${CMAKE_CURRENT_BINARY_DIR}/generated/VxFormatConstants.h" @ONLY)
