# Runs the widget demo twice with the same input script, headless and with the SDL backend under a
# virtual X display, and fails unless both screenshots hold the same pixels (the same PNG bytes).
#   cmake -DDEMO=<widgetdemo> -DXVFB_RUN=<xvfb-run> -DOUT=<folder> -P compare.cmake
get_filename_component(demo_dir ${DEMO} DIRECTORY)
set(args --frames 100 --input ${demo_dir}/demo_input.txt)
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${DEMO} --headless ${args} --screenshot ${OUT}/headless.png RESULT_VARIABLE headless_result)
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${DEMO} --windowed ${args} --screenshot ${OUT}/sdl.png
                RESULT_VARIABLE sdl_result)
if(NOT headless_result EQUAL 0 OR NOT sdl_result EQUAL 0)
  message(FATAL_ERROR "widgetdemo failed: headless ${headless_result}, SDL ${sdl_result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/headless.png ${OUT}/sdl.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the SDL window and the headless screen differ: ${OUT}/sdl.png, ${OUT}/headless.png")
endif()
