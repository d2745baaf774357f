        TITLE   "blink12: an LED blinker for the 12-bit core"
        LIST    P=tzk11, C=132  ; the model; listing lines of 132 columns
; blink12.asm - blinks an LED on a 12-bit tzk11 board. The board file says where the
; LED is, whether it lights on a low or a high pin, and how fast it blinks.
        INCLUDE "tzk12.inc"     ; register names (from the include folder)
        INCLUDE "board.inc"     ; this board (beside this file)

COUNT1  EQU     10              ; delay counters: general purpose registers
COUNT2  EQU     11

; LED state: lights the LED (state 1) or puts it out (state 0), whatever its polarity
LED     MACRO   STATE
        IF      STATE ^ LED_ACTIVE_LOW
        BSF     LED_PORT, LED_BIT
        ELSE
        BCF     LED_PORT, LED_BIT
        ENDIF
        ENDM

; WAIT_MS n: waits about n milliseconds (n from 1 to 255); W is changed
WAIT_MS MACRO   N
        LOCAL   OUTER, INNER
        MOVLW   N
        MOVWF   COUNT1
OUTER   MOVLW   D'249'          ; 249 passes of 4 cycles: about 1 ms
        MOVWF   COUNT2
INNER   NOP
        DECFSZ  COUNT2, F
        GOTO    INNER
        DECFSZ  COUNT1, F
        GOTO    OUTER
        ENDM

        ORG     0
START   MOVLW   0FF ^ (1 << LED_BIT)    ; the LED's pin an output, the others inputs
        TRIS    LED_PORT
MAIN    LED     1
        WAIT_MS BLINK_MS
        LED     0
        WAIT_MS BLINK_MS
        GOTO    MAIN

        ORG     1FF             ; the reset vector: the last word of memory
        GOTO    START
        END
