; blink.asm - toggles port B bit 0 with a delay loop (tzk10)
PORTB   EQU     6
COUNT   EQU     0x10
        ORG     0
START   MOVLW   0
        TRIS    PORTB
LOOP    BSF     PORTB,0
        CALL    DELAY
        BCF     PORTB,0
        CALL    DELAY
        GOTO    LOOP
DELAY   CLRF    COUNT
WAIT    DECFSZ  COUNT,F
        GOTO    WAIT
        RETLW   0
        END
