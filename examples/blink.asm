        TITLE   "Blink: an LED on port B, bit 0"
; blink.asm - toggles an LED on port B bit 0 about twice a second
; (tzk10 at 4 MHz: one instruction cycle is 1 us)
        LIST    P=TZK10
PORTB   EQU     6
LED     EQU     0               ; the LED's bit on port B
OUTER   EQU     08              ; delay counters
INNER   EQU     09
;
        ORG     0
START   MOVLW   0               ; port B: all outputs
        TRIS    PORTB
        CLRF    PORTB
LOOP    MOVLW   1 << LED        ; toggle the LED
        XORWF   PORTB,F
        CALL    DELAY
        B       LOOP
;
; DELAY: about 250 ms, as 250 passes of a 1 ms loop
DELAY   MOVLW   D'250'
        MOVWF   OUTER
DLY1    MOVLW   D'249'          ; 249 passes of 4 cycles
        MOVWF   INNER
DLY2    NOP
        DECFSZ  INNER,F
        GOTO    DLY2
        DECFSZ  OUTER,F
        GOTO    DLY1
        RETLW   0
;
        ORG     1FF             ; the reset vector: the last word
        GOTO    START
        END
