# orvo_lazy_library(<target> LIBRARY <path of the shared library> INCLUDES <folders> SYMBOLS <functions...>)
#
# A stand-in for a shared library of C functions that the program needs only
# in some windows: a static library of jump stubs, one for each function,
# that loads the real library (by its SONAME, as the loader would) at the first
# call of any of them and from then on jumps straight into it. The program
# then starts without the library and the libraries it pulls in. Every
# function used must be listed: one left out fails the link. x86-64 ELF only;
# elsewhere the target links the library as usual.
#
# CXX marks a C++ library (its functions listed by their mangled names): the
# undefined-behaviour sanitizer's type checks read its classes' type
# information, which no stub gives, so a build with them links it as usual.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*(undefined|vptr)")
  set(ORVO_LAZY_CXX_LIBRARIES OFF)
else()
  set(ORVO_LAZY_CXX_LIBRARIES ${ORVO_LAZY_LIBRARIES})
endif()
function(orvo_lazy_library target)
  cmake_parse_arguments(ARG "CXX" "LIBRARY" "INCLUDES;SYMBOLS" ${ARGN})
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${ARG_INCLUDES})
  # What the library's own link line asks for besides (pkg-config's -lz, -lm).
  target_link_libraries(${target} INTERFACE ${ARG_UNPARSED_ARGUMENTS})
  if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" OR NOT ORVO_LAZY_LIBRARIES OR (ARG_CXX AND NOT ORVO_LAZY_CXX_LIBRARIES))
    target_link_libraries(${target} INTERFACE ${ARG_LIBRARY})
    return()
  endif()
  execute_process(COMMAND objdump -p ${ARG_LIBRARY} OUTPUT_VARIABLE _dyn ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^\n ]+)" _m "${_dyn}")
  if(NOT CMAKE_MATCH_1)
    message(WARNING "${target}: no SONAME in ${ARG_LIBRARY}; linked as usual")
    target_link_libraries(${target} INTERFACE ${ARG_LIBRARY})
    return()
  endif()
  set(_soname ${CMAKE_MATCH_1})
  set(_stubs "")
  set(_resolvers "")
  set(_slots "")
  set(_names "")
  set(_i 0)
  foreach(s IN LISTS ARG_SYMBOLS)
    math(EXPR _off "${_i} * 8")
    string(APPEND _stubs "    .globl ${s}\n    .hidden ${s}\n    .type ${s}, @function\n${s}:\n    jmp *${target}_slots+${_off}(%rip)\n    .size ${s}, .-${s}\n")
    string(APPEND _resolvers ".Lresolve_${_i}:\n    pushq $${_i}\n    jmp .Lresolve_common\n")
    string(APPEND _slots "    .quad .Lresolve_${_i}\n")
    string(APPEND _names "    \"${s}\",\n")
    math(EXPR _i "${_i} + 1")
  endforeach()
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  # The common resolver keeps every argument register (and %al, the count of
  # vector registers of a variadic call), asks the C part for the function and
  # jumps to it with the caller's stack as it was.
  file(CONFIGURE OUTPUT ${_dir}/lazy.cpp CONTENT "// Made by orvo_lazy_library: loads ${_soname} at the first call.
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>

extern \"C\" void* ${target}_slots[];

asm(R\"ORVO(
    .pushsection .text
${_stubs}
${_resolvers}
.Lresolve_common:
    pushq %rdi
    pushq %rsi
    pushq %rdx
    pushq %rcx
    pushq %r8
    pushq %r9
    pushq %rax
    subq $136, %rsp
    movdqu %xmm0, 0(%rsp)
    movdqu %xmm1, 16(%rsp)
    movdqu %xmm2, 32(%rsp)
    movdqu %xmm3, 48(%rsp)
    movdqu %xmm4, 64(%rsp)
    movdqu %xmm5, 80(%rsp)
    movdqu %xmm6, 96(%rsp)
    movdqu %xmm7, 112(%rsp)
    movq 192(%rsp), %rdi
    call ${target}_resolve
    movq %rax, %r11
    movdqu 0(%rsp), %xmm0
    movdqu 16(%rsp), %xmm1
    movdqu 32(%rsp), %xmm2
    movdqu 48(%rsp), %xmm3
    movdqu 64(%rsp), %xmm4
    movdqu 80(%rsp), %xmm5
    movdqu 96(%rsp), %xmm6
    movdqu 112(%rsp), %xmm7
    addq $136, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rcx
    popq %rdx
    popq %rsi
    popq %rdi
    addq $8, %rsp
    jmp *%r11
    .popsection
    .pushsection .data
    .balign 8
    .globl ${target}_slots
    .hidden ${target}_slots
${target}_slots:
${_slots}
    .popsection
)ORVO\");

namespace {
const char* const Names[] = {
${_names}};
}

extern \"C\" __attribute__((visibility(\"hidden\"), used)) void* ${target}_resolve(long index)
{
    static std::once_flag once;
    std::call_once(once, [] {
        void* handle = dlopen(\"${_soname}\", RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            std::fprintf(stderr, \"Cannot load ${_soname}: %s\\n\", dlerror());
            std::abort();
        }
        for (std::size_t i = 0; i < sizeof(Names) / sizeof(Names[0]); ++i) {
            void* f = dlsym(handle, Names[i]);
            if (!f) {
                std::fprintf(stderr, \"${_soname} has no %s\\n\", Names[i]);
                std::abort();
            }
            ${target}_slots[i] = f;
        }
    });
    return ${target}_slots[index];
}
")
  add_library(${target}_stubs STATIC ${_dir}/lazy.cpp)
  set_target_properties(${target}_stubs PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
  target_link_libraries(${target}_stubs PUBLIC ${CMAKE_DL_LIBS})
  target_link_libraries(${target} INTERFACE ${target}_stubs)
endfunction()
