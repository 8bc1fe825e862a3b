#!/usr/bin/python3
"""Reads an Internet message on standard input and prints, as JSON, what Python's own e-mail parser makes of it:
the decoded headers, the text body (line ends kept) and every attachment with its name, type and bytes."""
import base64
import email
import email.policy
import json
import sys

message = email.message_from_bytes(sys.stdin.buffer.read(), policy=email.policy.default)
out = {"headers": {k.lower(): str(v) for k, v in message.items()}, "defects": len(message.defects),
       "body": None, "attachments": []}
for part in message.walk():
    if part.is_multipart():
        continue
    if part.get_content_disposition() == "attachment":
        out["attachments"].append({"filename": part.get_filename(), "type": part.get_content_type(),
                                   "data": base64.b64encode(part.get_payload(decode=True)).decode("ascii")})
    elif out["body"] is None:
        out["body"] = part.get_payload(decode=True).decode(part.get_content_charset() or "ascii")
print(json.dumps(out))
